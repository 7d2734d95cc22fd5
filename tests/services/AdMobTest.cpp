/*
 * Drives the simulated AdMob network through a test harness and checks which callbacks arrive, in
 * what order and on which thread. A test usually applies JSON settings, starts a load or a show,
 * advances time with the harness, and then compares the collected notes. Callbacks run on the
 * network's own thread unless the main-thread option is on, so results shared with the test body
 * are guarded by a mutex. The tests cover initialisation, loading, rewarded outcomes, ad lifetime,
 * expiry, banners, offline loads and the fixed sizes and positions.
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "ServicesTestSupport.h"

namespace servicestest {
namespace {

using namespace services;

constexpr const char* kInter = "admob-inter";
constexpr const char* kRewarded = "admob-rewarded";

// Handlers may run on the network's thread: what they note goes through a lock.
struct Notes {
  // Text and thread id are pushed under one lock, so entry i of both lists belongs to the same
  // callback.
  void Add(std::string what) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  // Returns a copy, so the caller can compare it while a callback adds more.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex);
    return threads;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
    threads.clear();
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
};

class AdMobTest : public ::testing::Test {
 protected:
  // The reference is taken from the harness, so h must stay declared before admob: members are
  // initialised in declaration order.
  AdMobTest() : h(QuickOptions()), admob(h.services.simulatedAdMob()) {}

  // A failed ASSERT leaves this helper only; the test that called it goes on with the failure
  // recorded.
  void Set(const std::string& json) {
    std::string error;
    ASSERT_TRUE(h.services.adNetworks().Apply(nlohmann::json::parse(json), "test", error)) << error;
  }
  // A template, so that it takes ad types which have no common base in view, as long as they offer
  // these events. It adds handlers without removing earlier ones: watching the same ad twice would
  // note each event twice.
  template <class Ad>
  void Watch(Ad& ad) {
    ad.FullScreenContentOpened += [this] { notes.Add("opened"); };
    ad.ImpressionRecorded += [this] { notes.Add("impression"); };
    ad.Paid += [this](const AdValue& v) { notes.Add("paid:" + std::to_string(v.micros) + " " + v.currency); };
    ad.Clicked += [this] { notes.Add("clicked"); };
    ad.FullScreenContentFailed += [this](const AdError& e) { notes.Add("failed:" + e.message); };
    ad.FullScreenContentClosed += [this] { notes.Add("closed"); };
  }
  // Turns the asynchronous load into a plain call: it requests, advances 0.3 seconds and returns
  // what arrived. The callback writes to locals through references, so the wait has to happen in
  // here. The result is null when no ad came, which is why callers assert it before use.
  std::shared_ptr<RewardedAd> LoadRewarded() {
    std::shared_ptr<RewardedAd> held;
    std::mutex m;
    admob.LoadRewardedAd(kRewarded, AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, const AdError*) {
      std::lock_guard lock(m);
      held = std::move(ad);
    });
    h.Run(0.3);
    std::lock_guard lock(m);
    return held;
  }

  Harness h;
  SimulatedAdMob& admob;
  Notes notes;
};

TEST_F(AdMobTest, InitialisationReportsTheAdaptersInTheirOrder) {
  // The adapters are listed with the one that is not ready first, so neither sorting by name nor
  // putting ready ones in front would give the expected list.
  Set(R"({"admob": {"initSeconds": 0.5, "adapters": [["OtherAdapter", false], ["MobileAdsAdapter", true]]}})");
  std::vector<std::pair<std::string, bool>> seen;
  std::mutex m;
  admob.Initialize([&](const InitializationStatus& status) {
    std::lock_guard lock(m);
    for (auto& [name, s] : status.adapters) seen.emplace_back(name, s.ready);
  });
  // 0.4 seconds is short of the 0.5 set above, so nothing may have been reported yet; the further
  // 0.2 brings the total to 0.6 and past it.
  h.Run(0.4);
  {
    // The lock ends with this block. Held through the next Run, it would block the callback, which
    // needs the same mutex.
    std::lock_guard lock(m);
    EXPECT_TRUE(seen.empty());
  }
  h.Run(0.2);
  std::lock_guard lock(m);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"OtherAdapter", false}, {"MobileAdsAdapter", true}}));
}

TEST_F(AdMobTest, CallbacksRunOnTheNetworksOwnThreadByDefault) {
  admob.Initialize([&](const InitializationStatus&) { notes.Add("initialised"); });
  admob.LoadInterstitialAd(kInter, AdRequest{},
                           [&](std::shared_ptr<InterstitialAd>, const AdError*) { notes.Add("loaded"); });
  // The initialisation and the load both come due within this 0.3 seconds, and the notes must show
  // them in that order.
  h.Run(0.3);
  ASSERT_EQ(notes.Lines(), (std::vector<std::string>{"initialised", "loaded"}));
  // Two checks per note: the id is the one the network reports for its callbacks, and it is not
  // the thread running the test.
  for (auto id : notes.Threads()) {
    EXPECT_EQ(id, admob.CallbackThreadId());
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

// With the option on, a callback that came due in a frame's input step waits in the main-thread
// queue and runs at the start of the next frame.
TEST_F(AdMobTest, TheMainThreadOptionPostsCallbacksThroughTheQueue) {
  admob.SetRaiseEventsOnMainThread(true);
  Set(R"({"admob": {"interstitial": {"loadSeconds": 0.25}}})");
  admob.LoadInterstitialAd(kInter, AdRequest{},
                           [&](std::shared_ptr<InterstitialAd>, const AdError*) { notes.Add("loaded"); });
  h.Frames(3);  // due at 0.25: the third frame's input step finds it
  EXPECT_TRUE(notes.Lines().empty());
  // Together with the empty notes this shows that the callback was posted and is waiting, not that
  // the load is merely late.
  EXPECT_FALSE(h.world.mainThread().Empty());
  h.Frames(1);
  ASSERT_EQ(notes.Lines(), (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(notes.Threads()[0], std::this_thread::get_id());
}

// Every kind of callback, not only loads: initialisation, ad events, the reward, view events.
TEST_F(AdMobTest, WithTheOptionOnEveryCallbackRunsOnTheMainThread) {
  admob.SetRaiseEventsOnMainThread(true);
  admob.Initialize([&](const InitializationStatus&) { notes.Add("initialised"); });
  auto view = admob.CreateBannerView("admob-banner", AdSize::Standard(), AdPosition::Bottom);
  view->Loaded += [this] { notes.Add("banner loaded"); };
  view->Paid += [this](const AdValue&) { notes.Add("banner paid"); };
  view->LoadAd(AdRequest{});
  auto ad = LoadRewarded();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show([this](const Reward&) { notes.Add("reward"); });
  // Long enough for the rewarded ad to run to its end, so that the reward and the closing are
  // among the notes.
  h.Run(1.5);
  const auto lines = notes.Lines();
  // Looks for presence only, because banner and rewarded events mix and their relative order is
  // not what this test is about.
  for (const char* expected : {"initialised", "banner loaded", "banner paid", "opened", "paid:10000 USD", "reward", "closed"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  for (auto id : notes.Threads()) EXPECT_EQ(id, std::this_thread::get_id());
}

// The third case answers with a null ad and a null error, so a load callback must not take a
// missing error to mean that there is an ad.
TEST_F(AdMobTest, LoadsAnswerWithAnAdAnErrorOrNeither) {
  struct Case {
    const char* settings;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"fill": "always"})", "ad"},
      {R"({"fill": "never", "loadError": {"code": 3, "message": "No fill."}})", "error 3: No fill."},
      {R"({"fill": "never", "emptyAnswer": true})", "neither"},
  };
  for (const Case& c : cases) {
    // The case text becomes the value of the format's key, for example {"admob": {"interstitial":
    // {"fill": "always"}}}.
    Set(std::string(R"({"admob": {"interstitial": )") + c.settings + "}}");
    std::string answer;
    std::mutex m;
    admob.LoadInterstitialAd(kInter, AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
      std::lock_guard lock(m);
      // An ad counts only if it can be shown and carries the id it was requested with.
      if (ad) answer = ad->CanShow() && ad->adUnitId() == kInter ? "ad" : "unusable ad";
      // Appends instead of assigning: an answer with both an ad and an error would read "aderror
      // 3: ..." and match no case.
      if (error) answer += "error " + std::to_string(error->code) + ": " + error->message;
      if (!ad && !error) answer = "neither";
    });
    h.Run(0.3);
    std::lock_guard lock(m);
    EXPECT_EQ(answer, c.expected) << c.settings;
  }
}

TEST_F(AdMobTest, RewardedOutcomesRaiseTheirEventsAndTheRewardCallback) {
  struct Case {
    const char* outcome;
    std::vector<std::string> notes;
    std::vector<std::string> focus;
  };
  const std::vector<std::string> moved{"focus(false)", "focus(true)"};
  // Revenue 0.0125 is reported in millionths, 0.0125 x 1,000,000 = 12500. Closing early drops just
  // the reward, a click adds one event before it, and a failed display raises neither opened nor
  // closed and moves no focus.
  const Case cases[] = {
      {"complete", {"opened", "impression", "paid:12500 USD", "reward", "closed"}, moved},
      {"closeEarly", {"opened", "impression", "paid:12500 USD", "closed"}, moved},
      {"click", {"opened", "impression", "paid:12500 USD", "clicked", "reward", "closed"}, moved},
      {"failDisplay", {"failed:The ad failed to display."}, {}},
  };
  for (const Case& c : cases) {
    Set(std::string(R"({"admob": {"rewarded": {"revenue": 0.0125, "showSeconds": 2, "outcome": ")") + c.outcome +
        "\"}}}");
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Watch(*ad);
    // Notes and trace outlive a pass of the loop, so both are emptied before the show; otherwise
    // the previous outcome's entries would be compared again.
    notes.Clear();
    h.trace.clear();
    ad->Show([this](const Reward&) { notes.Add("reward"); });
    // Slightly more than the 2 seconds set as showSeconds, so that the closing falls inside the
    // run.
    h.Run(2.2);
    EXPECT_EQ(notes.Lines(), c.notes) << c.outcome;
    EXPECT_EQ(h.trace, c.focus) << c.outcome;
    EXPECT_FALSE(ad->CanShow()) << "an ad shows once";
  }
}

TEST_F(AdMobTest, ADestroyedAdRaisesNothingMore) {
  auto ad = LoadRewarded();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show([this](const Reward&) { notes.Add("reward"); });
  // One frame is enough for the opening events, and the ad is destroyed before its reward is due.
  h.Frames(1);
  ad->Destroy();
  // Runs past the time when the reward and the closing would have come; the notes must still end
  // with the paid event.
  h.Run(1.5);
  EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"opened", "impression", "paid:10000 USD"}));
  EXPECT_EQ(h.services.adNetworks().Showing(), nullptr) << "the screen is given back all the same";
}

TEST_F(AdMobTest, AShowingAdLivesOnWhenTheGameLetsGo) {
  auto ad = LoadRewarded();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show([this](const Reward&) { notes.Add("reward"); });
  // Drops the test's own reference in the middle of the show. The remaining events can arrive only
  // if something else keeps the ad alive until it closes.
  ad.reset();
  h.Run(1.2);
  EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"opened", "impression", "paid:10000 USD", "reward", "closed"}));
}

TEST_F(AdMobTest, AvailabilityFollowsCanShowAndExpiry) {
  Set(R"({"admob": {"appOpen": {"canShow": false}, "appOpen2": {"expireSeconds": 2}}})");
  // Makes "unit-2" use the appOpen2 settings; "unit-1" is left unmapped and is expected to follow
  // appOpen.
  h.services.simulatedAdMob().SetUnitFormat("unit-2", "appOpen2");
  std::shared_ptr<AppOpenAd> first, second;
  std::mutex m;
  admob.LoadAppOpenAd("unit-1", AdRequest{}, [&](std::shared_ptr<AppOpenAd> ad, const AdError*) {
    std::lock_guard lock(m);
    first = ad;
  });
  admob.LoadAppOpenAd("unit-2", AdRequest{}, [&](std::shared_ptr<AppOpenAd> ad, const AdError*) {
    std::lock_guard lock(m);
    second = ad;
  });
  h.Run(0.3);
  std::lock_guard lock(m);
  // Both loads have answered here, so no load callback needs the mutex any more and it can stay
  // locked during the second run.
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->CanShow());
  EXPECT_TRUE(second->CanShow());
  // The ad loaded during the first 0.3 seconds, so after 2 more seconds its expireSeconds of 2 has
  // passed.
  h.Run(2);
  EXPECT_FALSE(second->CanShow());
}

// The closed handler loads the next ad from the network's own thread, as the game's handlers may.
TEST_F(AdMobTest, CallsFromTheCallbackThreadAreTakenAtTheNextFrame) {
  // Atomic because the callback thread counts while the test thread reads.
  std::atomic<int> loads{0};
  std::shared_ptr<InterstitialAd> held;  // touched only on the callback thread, as the game's would be
  std::function<void()> load;
  // The function is captured by reference so that it can start itself again: load, show, closed,
  // load. It therefore has to be declared before it is assigned.
  load = [&] {
    admob.LoadInterstitialAd(kInter, AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, const AdError*) {
      if (!ad) return;
      ++loads;
      // Keeps the current ad and releases the one before it, which has closed by then.
      held = ad;
      ad->FullScreenContentClosed += [&] { load(); };
      ad->Show();
    });
  };
  load();
  h.Run(4);
  // A lower bound, since the exact number of rounds in 4 seconds depends on when frames pick up
  // each request.
  EXPECT_GE(loads.load(), 3);
  // Each counted ad answers one request, and a further request may still be open when the run
  // ends, so the two numbers need not be equal.
  EXPECT_GE(admob.LoadRequests(kInter), loads.load());
}

TEST_F(AdMobTest, BannerViewsLoadShowHideAndMove) {
  auto view = admob.CreateBannerView("admob-banner", AdSize::Standard(), AdPosition::Top);
  view->Loaded += [this] { notes.Add("loaded"); };
  view->ImpressionRecorded += [this] { notes.Add("impression"); };
  view->Paid += [this](const AdValue& v) { notes.Add("paid:" + std::to_string(v.micros)); };
  // Hidden before the load, so that loading and becoming visible are separate steps: the load is
  // reported, while impression and payment wait for Show.
  view->Hide();
  view->LoadAd(AdRequest{});
  h.Run(0.3);
  EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"loaded"})) << "a hidden view records no impression";
  view->Show();
  view->SetPosition(AdPosition::BottomLeft);
  h.Frames(1);
  EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"loaded", "impression", "paid:10000"}));
  // The listing must show the view's latest state, BottomLeft and not the Top it was created with,
  // and must drop the view once it is destroyed.
  auto banners = admob.Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_TRUE(banners[0].visible && banners[0].loaded);
  EXPECT_EQ(banners[0].position, AdPosition::BottomLeft);
  EXPECT_EQ(banners[0].size, AdSize::Standard());
  view->Destroy();
  EXPECT_TRUE(admob.Banners().empty());
}

TEST_F(AdMobTest, AFailedBannerLoadReportsTheMessage) {
  Set(R"({"admob": {"mrec": {"fill": "never", "loadError": {"code": 2, "message": "Network error."}}}})");
  auto view = admob.CreateBannerView("admob-mrec", AdSize::MediumRectangle(), AdPosition::Center);
  view->LoadFailed += [this](const AdError& e) { notes.Add(e.message); };
  view->LoadAd(AdRequest{});
  h.Run(0.3);
  EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"Network error."}));
}

TEST(AdMobOffline, LoadsThatCompleteOfflineFailWithANetworkError) {
  ServicesOptions options = QuickOptions();
  // The network asks this function whether the device is online; here it is offline from the
  // start.
  options.online = [] { return false; };
  Harness h(options);
  std::string answer;
  std::mutex m;
  h.services.admob().LoadRewardedAd(kRewarded, AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
    std::lock_guard lock(m);
    // The rewarded answer assigns and the banner answer appends, so the expected text also
    // requires that the rewarded load, requested first, is answered first.
    answer = ad ? "ad" : e ? e->message : "neither";
  });
  auto view = h.services.admob().CreateBannerView("b", AdSize::Standard(), AdPosition::Bottom);
  view->LoadFailed += [&](const AdError& e) {
    std::lock_guard lock(m);
    answer += " / " + e.message;
  };
  view->LoadAd(AdRequest{});
  h.Run(0.3);
  std::lock_guard lock(m);
  EXPECT_EQ(answer, "Network error. / Network error.");
}

TEST(AdMobSizes, TheSizesTheGameAsksFor) {
  EXPECT_EQ(AdSize::Standard().width, 320);
  EXPECT_EQ(AdSize::Standard().height, 50);
  EXPECT_EQ(AdSize::Leaderboard().width, 728);
  EXPECT_EQ(AdSize::Leaderboard().height, 90);
  EXPECT_EQ(AdSize::MediumRectangle().width, 300);
  EXPECT_EQ(AdSize::MediumRectangle().height, 250);
  // The adaptive width is a special constant and not a pixel count, so it is compared by name.
  EXPECT_EQ(AdSize::AnchoredAdaptive().width, AdSize::kFullWidth);
  EXPECT_EQ(AdSize::Smart().kind, AdSize::Kind::Smart);
  // The numeric values are pinned, so reordering the enumerators or inserting one among them
  // breaks the test.
  EXPECT_EQ(static_cast<int>(AdPosition::Bottom), 1);
  EXPECT_EQ(static_cast<int>(AdPosition::TopLeft), 2);
  EXPECT_EQ(static_cast<int>(AdPosition::Center), 6);
}

}  // namespace
}  // namespace servicestest
