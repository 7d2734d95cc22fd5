/*
 * Drives the simulated ad network through its calls and checks which events come out, in what
 * order and after how long. The usual path is to set a key, initialise, run until that is done,
 * request an ad, run until the answer comes and then show the ad. Handlers write short names into
 * the Harness's trace, which tests clear between steps so that a comparison covers one step alone.
 * Tests that need options in place before the services exist build their own Harness instead of
 * using the fixture.
 */
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/core/Log.h"

namespace servicestest {
namespace {

using namespace services;

constexpr const char* kRewarded = "max-rewarded";
constexpr const char* kInter = "max-inter";

class MaxTest : public ::testing::Test {
 protected:
  explicit MaxTest(ServicesOptions options = QuickOptions()) : h(std::move(options)), max(h.services.simulatedMax()) {}

  // Brings the network to the point where loads are answered. A failed ASSERT leaves only this
  // helper, not the calling test, and it needs the helper to return void.
  void Start() {
    max.SetSdkKey("key-from-config");
    max.Initialize();
    h.Run(0.3);
    ASSERT_TRUE(max.IsInitialized());
  }
  // Notes every full-screen event of a format into the trace.
  void Trace(MaxFullScreenEvents& e) {
    // Each handler keeps its own copy of the name, because it runs long after this call has
    // returned. The focus entries that tests expect in the same list do not come from these
    // handlers.
    auto note = [this](std::string what) {
      return [this, what](const std::string&, const MaxAdInfo&) { h.trace.push_back(what); };
    };
    e.Loaded += note("loaded");
    e.Displayed += note("displayed");
    e.RevenuePaid += note("revenue");
    e.Clicked += note("clicked");
    e.Hidden += note("hidden");
    // The two failure events carry an error, so they cannot share the note handler. The code's
    // name goes into the trace, as in "loadFailed:NoFill".
    e.LoadFailed += [this](const std::string&, const MaxErrorInfo& error) {
      h.trace.push_back("loadFailed:" + std::string(MaxErrorCodeName(error.code)));
    };
    e.DisplayFailed += [this](const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
      h.trace.push_back("displayFailed:" + std::string(MaxErrorCodeName(error.code)));
    };
    e.ReceivedReward += [this](const std::string&, const MaxReward&, const MaxAdInfo&) { h.trace.push_back("reward"); };
  }
  // Changes the ad settings while the services run. Text that is not JSON throws from parse, while
  // JSON that Apply rejects fails the assertion with its error text.
  void Set(const std::string& json) {
    std::string error;
    ASSERT_TRUE(h.services.adNetworks().Apply(nlohmann::json::parse(json), "test", error)) << error;
  }

  // Must stay declared before max: members are initialised in this order, and max refers to an
  // object inside h.
  Harness h;
  SimulatedMax& max;
};

TEST_F(MaxTest, InitialisedEventComesAfterTheConfiguredDelay) {
  int raised = 0;
  // Adds 1 only for an event that reports success, so the final 1 means exactly one successful
  // start.
  max.SdkInitialized += [&](const MaxInitialization& c) { raised += c.succeeded; };
  max.SetUserConsent(true);
  max.SetSdkKey("key-from-config");
  max.Initialize();
  max.Initialize();  // a second start does not initialise twice
  h.Frames(1);
  EXPECT_FALSE(max.IsInitialized());
  h.Run(0.2);
  EXPECT_TRUE(max.IsInitialized());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(max.consent());
}

TEST_F(MaxTest, WithoutAnSdkKeyTheNetworkNeverStarts) {
  platform::LogCapture log;
  max.Initialize();
  // Far longer than the 0.3 s that Start allows, so a merely late start would show up too.
  h.Run(2);
  EXPECT_FALSE(max.IsInitialized());
  EXPECT_TRUE(log.Contains("MAX: initialisation refused: no SDK key was set"));
}

TEST_F(MaxTest, TheSdkKeyNeverReachesTheLog) {
  platform::LogCapture log;
  max.SetSdkKey("sk-secret-4711");
  max.Initialize();
  h.Run(1);
  // Shows that the key really was taken; otherwise its absence from the log would prove nothing.
  ASSERT_TRUE(max.HasSdkKey());
  for (auto& line : log.Texts()) EXPECT_EQ(line.find("sk-secret-4711"), std::string::npos) << line;
}

TEST_F(MaxTest, LoadsBeforeInitialisationAreIgnored) {
  Trace(max.Rewarded);
  max.LoadRewardedAd(kRewarded);
  h.Run(1);
  EXPECT_TRUE(h.trace.empty());
  // The request is counted although it raised no event, not even a failure.
  EXPECT_EQ(max.LoadRequests(kRewarded), 1);
}

TEST_F(MaxTest, FillRulesDecideLoadByLoad) {
  struct Case {
    const char* fill;
    std::vector<bool> loads;
  };
  // Each fill is raw JSON pasted into the settings, so words bring their own quotes while lists
  // and numbers stand bare. In the list case the second load fills although eight loads came
  // before it, so the sequence starts from its first entry.
  const Case cases[] = {
      {R"("always")", {true, true, true, true}},
      {R"("never")", {false, false, false, false}},
      {R"([false, true, false])", {false, true, false, false}},  // the last repeats
      {"0", {false, false, false, false}},
      {"1", {true, true, true, true}},
  };
  Start();
  Trace(max.Rewarded);
  for (const Case& c : cases) {
    Set(std::string(R"({"max": {"rewarded": {"fill": )") + c.fill + "}}}");
    for (bool expected : c.loads) {
      // Also drops the events of the show that used up the previous ad, leaving one answer per
      // load.
      h.trace.clear();
      max.LoadRewardedAd(kRewarded);
      h.Run(0.3);
      ASSERT_EQ(h.trace.size(), 1u) << c.fill;
      EXPECT_EQ(h.trace[0], expected ? "loaded" : "loadFailed:NoFill") << c.fill;
      EXPECT_EQ(max.IsRewardedAdReady(kRewarded), expected) << c.fill;
      if (expected) max.ShowRewardedAd(kRewarded), h.Run(1.2);  // use it up
    }
  }
}

// The draws come from the run's seed: the same seed gives the same fills, another seed others.
TEST(MaxFill, ProbabilityFollowsTheSeed) {
  // Builds a fresh run and turns 32 loads into a text of 32 marks, '1' for a fill and '0' for
  // none. The options are set before the Harness is built from them.
  auto pattern = [](uint64_t seed) {
    ServicesOptions options = QuickOptions();
    options.ads.max.formats["interstitial"].fill = {FillRule::Kind::Probability, {}, 0.5};
    // Without latency the answer is there after the single frame that the loop runs per load.
    options.ads.max.formats["interstitial"].loadSeconds = 0;
    Harness h(options, seed);
    SimulatedMax& max = h.services.simulatedMax();
    std::string fills;
    max.Interstitial.Loaded += [&](const std::string&, const MaxAdInfo&) { fills += '1'; };
    max.Interstitial.LoadFailed += [&](const std::string&, const MaxErrorInfo&) { fills += '0'; };
    max.SetSdkKey("k");
    max.Initialize();
    h.Run(0.3);
    for (int i = 0; i < 32; ++i) {
      max.LoadInterstitial(kInter);
      h.Frames(1);
      // A filled ad is shown and run to its end, so the next load starts with no ad held and again
      // gives one mark.
      if (max.IsInterstitialReady(kInter)) max.ShowInterstitial(kInter), h.Run(1.2);
    }
    return fills;
  };
  std::string a = pattern(7);
  ASSERT_EQ(a.size(), 32u);
  // Both marks must occur, or a rule that always or never fills would pass the comparison of equal
  // seeds. With fixed seeds the outcome is the same on every run.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_EQ(a, pattern(7));
  EXPECT_NE(a, pattern(8));
}

TEST_F(MaxTest, ALoadAnswersAfterItsLatencyWithTheConfiguredError) {
  Start();
  Set(R"({"max": {"interstitial": {"fill": "never", "loadSeconds": 1.0, "loadError": "Timeout"}}})");
  Trace(max.Interstitial);
  max.LoadInterstitial(kInter);
  max.LoadInterstitial(kInter);  // a load in flight takes no second one
  // The load takes 1.0 s: at 0.9 s there is no answer yet, at 1.1 s there is exactly one, for two
  // requests.
  h.Run(0.9);
  EXPECT_TRUE(h.trace.empty());
  h.Run(0.2);
  EXPECT_EQ(h.trace, (std::vector<std::string>{"loadFailed:Timeout"}));
}

TEST_F(MaxTest, ShowOutcomesRaiseTheirEventsAndMoveTheFocus) {
  struct Case {
    const char* outcome;
    std::vector<std::string> trace;
  };
  // Revenue is paid on display, so closeEarly loses the reward but not the revenue. The focus
  // comes back before the click, reward and hidden events. An ad that fails to display never takes
  // the focus.
  const Case cases[] = {
      {"complete", {"focus(false)", "displayed", "revenue", "focus(true)", "reward", "hidden"}},
      {"closeEarly", {"focus(false)", "displayed", "revenue", "focus(true)", "hidden"}},
      {"click", {"focus(false)", "displayed", "revenue", "focus(true)", "clicked", "reward", "hidden"}},
      {"failDisplay", {"displayFailed:DisplayFailed"}},
  };
  Start();
  Trace(max.Rewarded);
  for (const Case& c : cases) {
    Set(std::string(R"({"max": {"rewarded": {"showSeconds": 2, "outcome": ")") + c.outcome + "\"}}}");
    max.LoadRewardedAd(kRewarded);
    h.Run(0.3);
    // Drops "loaded", so the trace starts with the show.
    h.trace.clear();
    max.ShowRewardedAd(kRewarded);
    // Checked before any frame runs: the ad is spent by the call itself, even when the display
    // then fails.
    EXPECT_FALSE(max.IsRewardedAdReady(kRewarded)) << "an ad shows once";
    // The ad lasts 2 s, so it is still up at 1.9 s and gone at 2.1 s. Only failDisplay has nothing
    // on screen at the first check.
    h.Run(1.9);
    bool failed = std::string(c.outcome) == "failDisplay";
    EXPECT_EQ(h.services.adNetworks().Showing() != nullptr, !failed) << c.outcome;
    h.Run(0.2);
    EXPECT_EQ(h.trace, c.trace) << c.outcome;
    EXPECT_EQ(h.services.adNetworks().Showing(), nullptr);
  }
}

TEST_F(MaxTest, AnInterstitialPaysNoReward) {
  Start();
  Trace(max.Interstitial);
  max.LoadInterstitial(kInter);
  h.Run(0.3);
  h.trace.clear();
  max.ShowInterstitial(kInter);
  h.Run(1.1);
  // The same order as a completed rewarded ad, with the reward left out.
  EXPECT_EQ(h.trace, (std::vector<std::string>{"focus(false)", "displayed", "revenue", "focus(true)", "hidden"}));
}

TEST_F(MaxTest, AnImpressionReportsItsUnitFormatNetworkAndRevenue) {
  Start();
  Set(R"({"max": {"rewarded": {"revenue": 0.012, "network": "NetworkA"}}})");
  MaxAdInfo paid;
  std::string unitOfEvent;
  max.Rewarded.RevenuePaid += [&](const std::string& unit, const MaxAdInfo& info) {
    unitOfEvent = unit;
    paid = info;
  };
  max.LoadRewardedAd(kRewarded);
  h.Run(0.3);
  max.ShowRewardedAd(kRewarded);
  // One frame is enough because the impression is paid when the ad appears, not when it closes.
  h.Frames(1);
  EXPECT_EQ(unitOfEvent, kRewarded);
  EXPECT_EQ(paid.unitId, kRewarded);
  // The event spells the format with a capital, unlike the "rewarded" key in the settings.
  EXPECT_EQ(paid.format, "Rewarded");
  EXPECT_EQ(paid.network, "NetworkA");
  EXPECT_DOUBLE_EQ(paid.revenue, 0.012);
}

TEST_F(MaxTest, ShowingWithoutAnAdOrOverAnotherFailsToDisplay) {
  Start();
  Trace(max.Interstitial);
  Trace(max.Rewarded);
  // Nothing was loaded, so the show is answered with NotReady.
  max.ShowInterstitial(kInter);
  h.Frames(1);
  EXPECT_EQ(h.trace, (std::vector<std::string>{"displayFailed:NotReady"}));

  max.LoadInterstitial(kInter);
  max.LoadRewardedAd(kRewarded);
  h.Run(0.3);
  h.trace.clear();
  max.ShowInterstitial(kInter);
  h.Frames(1);
  // The rewarded ad is loaded and ready, so only the interstitial on screen can stop it: one
  // full-screen ad at a time, across formats. Both formats share the trace, hence the look at its
  // last entry.
  max.ShowRewardedAd(kRewarded);
  h.Frames(1);
  EXPECT_EQ(h.trace.back(), "displayFailed:AlreadyShowing");
}

TEST(MaxOverlay, TheHostClosesTheAdOnScreen) {
  ServicesOptions options = QuickOptions();
  // Keeps the ad up after its showSeconds until Close is called.
  options.endFullScreenAdsAutomatically = false;
  options.ads.max.formats["rewarded"].showSeconds = 2;
  Harness h(options);
  SimulatedMax& max = h.services.simulatedMax();
  int rewards = 0, hidden = 0;
  max.Rewarded.ReceivedReward += [&](const std::string&, const MaxReward&, const MaxAdInfo&) { ++rewards; };
  max.Rewarded.Hidden += [&](const std::string&, const MaxAdInfo&) { ++hidden; };
  max.SetSdkKey("k");
  max.Initialize();
  h.Run(0.3);

  // The first ad is closed after about 1 s of its 2 and pays nothing; the second stays about 3 s
  // and pays. Both are hidden, which gives two hidden events and one reward.
  for (bool watched : {false, true}) {
    max.LoadRewardedAd(kRewarded);
    h.Run(0.3);
    double shownAt = h.Now();
    max.ShowRewardedAd(kRewarded);
    h.Frames(1);
    const ShowingAd* ad = h.services.adNetworks().Showing();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->network, AdNetworkId::Max);
    EXPECT_EQ(ad->format, "rewarded");
    EXPECT_EQ(ad->unit, kRewarded);
    // The ad goes up in the frame after the call, 0.1 s later, and its time counts from there.
    EXPECT_NEAR(ad->since, shownAt + 0.1, 1e-6);
    h.Run(watched ? 3 : 1);
    ASSERT_NE(h.services.adNetworks().Showing(), nullptr) << "the window waits for its close button";
    h.services.adNetworks().Close();
    h.Frames(1);
    EXPECT_EQ(h.services.adNetworks().Showing(), nullptr);
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(rewards, 1) << "only the ad watched for its showSeconds pays";
}

TEST_F(MaxTest, AppOpenAvailabilityFollowsCanShowAndExpiry) {
  Start();
  Set(R"({"max": {"appOpen": {"canShow": false}}})");
  // The load is given time to finish, so it is canShow that keeps the ad from being ready.
  max.LoadAppOpenAd("max-app-open");
  h.Run(0.3);
  EXPECT_FALSE(max.IsAppOpenAdReady("max-app-open"));

  Set(R"({"max": {"appOpen": {"canShow": true, "expireSeconds": 2}}})");
  max.LoadAppOpenAd("max-app-open");
  h.Run(0.3);
  EXPECT_TRUE(max.IsAppOpenAdReady("max-app-open"));
  // The ad was filled within the first 0.3 s, so 2 s more brings it to its expiry.
  h.Run(2);
  EXPECT_FALSE(max.IsAppOpenAdReady("max-app-open"));
}

TEST(MaxViews, BannersLoadOnCreationAndPayWhenShown) {
  ServicesOptions options = QuickOptions();
  options.units.max.banner = "b1";
  options.units.max.banner2 = "b2";
  // The unit named as banner2 follows the "banner2" settings, so b2 fails while b1, under
  // "banner", loads.
  options.ads.max.formats["banner2"].fill.kind = FillRule::Kind::Never;
  options.ads.max.formats["banner2"].loadError.name = "NoNetwork";
  Harness h(options);
  SimulatedMax& max = h.services.simulatedMax();
  max.SetSdkKey("k");
  max.Initialize();
  h.Run(0.3);
  max.Banner.Loaded += [&](const std::string& unit, const MaxAdInfo&) { h.trace.push_back("loaded:" + unit); };
  max.Banner.LoadFailed += [&](const std::string& unit, const MaxErrorInfo& e) {
    h.trace.push_back("failed:" + unit + ":" + std::string(MaxErrorCodeName(e.code)));
  };
  max.Banner.RevenuePaid += [&](const std::string& unit, const MaxAdInfo&) { h.trace.push_back("revenue:" + unit); };
  max.MRec.Loaded += [&](const std::string& unit, const MaxAdInfo&) { h.trace.push_back("mrec:" + unit); };

  max.CreateBanner("b1", MaxAdViewPosition::TopCenter);
  max.SetBannerExtraParameter("b1", "adaptive_banner", "true");
  max.SetBannerBackgroundColor("b1", platform::Color::Black());
  max.CreateBanner("b2", MaxAdViewPosition::BottomCenter);
  max.SetBannerExtraParameter("b2", "adaptive_banner", "false");
  max.SetBannerWidth("b2", 300);
  max.CreateMRec("m", MaxAdViewPosition::BottomLeft);
  h.Run(0.3);
  // No show was called, yet each view has its answer, in the order of creation. Revenue is absent
  // because nothing is visible yet.
  EXPECT_EQ(h.trace, (std::vector<std::string>{"loaded:b1", "failed:b2:NoNetwork", "mrec:m"}));

  const MaxViewState* b1 = max.View(MaxViewFormat::Banner, "b1");
  ASSERT_NE(b1, nullptr);
  EXPECT_FALSE(b1->visible) << "a created banner waits for its show";
  EXPECT_TRUE(b1->loaded);
  EXPECT_EQ(b1->extraParameters, (std::vector<std::pair<std::string, std::string>>{{"adaptive_banner", "true"}}));
  EXPECT_EQ(b1->background, platform::Color::Black());
  EXPECT_EQ(max.View(MaxViewFormat::Banner, "b2")->width, 300);

  h.trace.clear();
  max.ShowBanner("b1");
  h.Frames(1);
  // Hiding and showing again does not load a new ad, so it must not pay a second time.
  max.HideBanner("b1");
  max.ShowBanner("b1");
  h.Frames(1);
  EXPECT_EQ(h.trace, (std::vector<std::string>{"revenue:b1"})) << "one impression per load";

  max.UpdateMRecPosition("m", MaxAdViewPosition::Centered);
  EXPECT_EQ(max.View(MaxViewFormat::MRec, "m")->position, MaxAdViewPosition::Centered);
  max.DestroyBanner("b1");
  EXPECT_EQ(max.View(MaxViewFormat::Banner, "b1"), nullptr);
}

TEST_F(MaxTest, AVisibleBannerRefreshesAndIsTapped) {
  Start();
  Set(R"({"max": {"banner": {"refreshSeconds": 2, "outcome": "click", "showSeconds": 1}}})");
  // These handlers add the unit to the name, and banners have their own event set, so the
  // fixture's Trace is not used. The captured pointer stays valid because it points to a string
  // literal.
  for (const char* what : {"loaded", "revenue", "clicked"}) {
    auto note = [this, what](const std::string& unit, const MaxAdInfo&) {
      h.trace.push_back(std::string(what) + ":" + unit);
    };
    if (std::string(what) == "loaded") max.Banner.Loaded += note;
    if (std::string(what) == "revenue") max.Banner.RevenuePaid += note;
    if (std::string(what) == "clicked") max.Banner.Clicked += note;
  }
  max.CreateBanner("b", MaxAdViewPosition::BottomCenter);
  max.ShowBanner("b");
  h.Run(0.3);
  EXPECT_EQ(h.trace, (std::vector<std::string>{"loaded:b", "revenue:b"}));
  // At 1.3 s the banner has been visible for its showSeconds of 1, which brings the tap.
  h.Run(1.0);
  EXPECT_EQ(h.trace.back(), "clicked:b");
  h.trace.clear();
  // At 2.5 s the refresh due after 2 s has happened, but the tap on the new ad has not, so the
  // trace holds two entries.
  h.Run(1.2);  // the refresh: a new load, a new impression
  EXPECT_EQ(h.trace, (std::vector<std::string>{"loaded:b", "revenue:b"}));
  max.DestroyBanner("b");
  h.trace.clear();
  // Longer than two refresh periods, so a refresh left running would be seen.
  h.Run(5);
  EXPECT_TRUE(h.trace.empty()) << "a destroyed banner loads no more";
}

TEST(MaxOffline, LoadsThatCompleteOfflineFailWithoutUsingTheFillSequence) {
  // Declared before the Harness, which reads it through the callback and so must be destroyed
  // first.
  bool online = true;
  ServicesOptions options = QuickOptions();
  options.online = [&] { return online; };
  // The first entry fills and the second does not. The later load can only succeed if the offline
  // one left the first entry unused; otherwise it would end in NoFill.
  options.ads.max.formats["interstitial"].fill = {FillRule::Kind::Sequence, {true, false}, 1};
  Harness h(options);
  SimulatedMax& max = h.services.simulatedMax();
  std::vector<std::string> answers;
  max.Interstitial.Loaded += [&](const std::string&, const MaxAdInfo&) { answers.push_back("loaded"); };
  max.Interstitial.LoadFailed += [&](const std::string&, const MaxErrorInfo& e) {
    answers.emplace_back(MaxErrorCodeName(e.code));
  };
  max.SetSdkKey("k");
  max.Initialize();
  h.Run(0.3);
  max.LoadInterstitial(kInter);
  h.Frames(1);
  online = false;  // the answer comes after the device went offline
  h.Run(0.2);
  online = true;
  max.LoadInterstitial(kInter);
  h.Run(0.3);
  EXPECT_EQ(answers, (std::vector<std::string>{"NoNetwork", "loaded"}));
}

TEST_F(MaxTest, EventsArriveOnTheMainThread) {
  Start();
  // Starts as the id of no thread, so the comparison also fails if the event never arrives.
  std::thread::id seen;
  max.Interstitial.Loaded += [&](const std::string&, const MaxAdInfo&) { seen = std::this_thread::get_id(); };
  max.LoadInterstitial(kInter);
  h.Run(0.3);
  EXPECT_EQ(seen, std::this_thread::get_id());
}

}  // namespace
}  // namespace servicestest
