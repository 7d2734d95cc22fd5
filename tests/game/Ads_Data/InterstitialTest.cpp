// Interstitials (MAX first and AdMob first), the fallback between them with its one
// hop, the retry back-off, the AdMob load gate, and the rewarded interstitial.

#include "AdsTestWorld.h"

using namespace adstest;
using services::AdNetworkId;

namespace {

// Both interstitial networks ready, AdInter on, plus the given keys.
AdsWorldOptions InterOptions(nlohmann::json keys = nlohmann::json::object()) {
  // The given keys are copied last and one by one, so a test can add a switch or override one of
  // the two defaults without losing the other.
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}, {"AdmobIntertital", true}};
  for (auto& [k, v] : keys.items()) o.remoteKeys[k] = v;
  return o;
}

// InterOptions() with the MAX interstitial's shows ending with `outcome`.
AdsWorldOptions MaxShowEndingWith(services::ShowOutcome outcome) {
  return EndingWith(InterOptions(), AdNetworkId::Max, "interstitial", outcome);
}

}  // namespace

// ---- AppLovin MAX set-up and load ----

TEST(InterstitialMax, SetUpSubscribesInOrderAndLoads) {
  AdsTestWorld w(InterOptions());
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"Initial Inters AppLovin", "Load Inters AppLovin", "Interstitial loaded"}));
  // One handler per event. A second subscription would make each event act twice, for example
  // reload twice after one close.
  EXPECT_EQ(w.max().Interstitial.Loaded.Count(), 1u);
  EXPECT_EQ(w.max().Interstitial.LoadFailed.Count(), 1u);
  EXPECT_EQ(w.max().Interstitial.DisplayFailed.Count(), 1u);
  EXPECT_EQ(w.max().Interstitial.Hidden.Count(), 1u);
  EXPECT_EQ(w.max().Interstitial.RevenuePaid.Count(), 1u);
  EXPECT_EQ(w.max().Interstitial.Clicked.Count(), 1u);
  EXPECT_TRUE(w.max().IsInterstitialReady("max-interstitial"));
}

TEST(InterstitialMax, WithAdInterOffNothingLoadsOrShowsAndNoFallbackIsTried) {
  AdsWorldOptions o;
  // AdInter is missing while the switch from MAX to AdMob is on. The absent AdMob call below thus
  // shows that the request ends before it can count as a miss.
  o.remoteKeys = {{"AdmobIntertital", true}, {"InterMaxMissAdmob", true}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), 0);
  w.manager->ShowMaxInterstitial();
  w.manager->LoadMaxInterstitial();
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), 0);
  EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call"));
  EXPECT_FALSE(w.log.Contains("QX >> Admob:iad:ShowCall"));
  // Every rewarded interstitial request ends as a miss whose load does nothing.
  Requester* requester = w.RequestFor(&Ads_Manager::ShowInterstitial);
  EXPECT_TRUE(w.log.Contains("Rewarded Inters AppLovin Not Loaded"));
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), 0);
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
}

TEST(InterstitialMax, ReadyShowsSetsTheSuppressionAndTheCloseResetsTimeScaleAndReloads) {
  AdsTestWorld w(InterOptions());
  w.Step(2);
  // The flag is static, so it is cleared here to prove that the request itself sets it, before the
  // ad is on screen.
  Ads_Manager::OppenApp_Not_Shown = false;
  // The ad has to run and close even while the game is paused at time scale 0; the close then sets
  // the scale to 1.
  w.world.SetTimeScale(0);
  const int loadsBefore = w.max().LoadRequests("max-interstitial");
  w.manager->ShowMaxInterstitial();
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_TRUE(w.log.InOrder({"Inters AppLovin Show Call", "Inters AppLovin Will Display"}));
  w.Frame();
  ASSERT_NE(w.networks().Showing(), nullptr);
  EXPECT_EQ(w.networks().Showing()->network, AdNetworkId::Max);
  Ads_Manager::OppenApp_Not_Shown = false;
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"Inters AppLovin Will Display", "Interstitial dismissed", "Load Inters AppLovin"}));
  // A plain request leaves the reward flag alone, so the close goes straight to the dismissal and
  // the reload.
  EXPECT_FALSE(w.log.Contains("Give Reward On Inter Dismissed"));
  EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), loadsBefore + 1);
}

TEST(InterstitialMax, OfflineDoesNothing) {
  AdsTestWorld w(InterOptions({{"InterMaxMissAdmob", true}}));
  w.Step(2);
  // The ad was loaded while online, so what stops the show is the connection and not a missing ad.
  // The AdMob path would log its own offline line if the fallback were tried.
  w.SetOnline(false);
  w.manager->ShowMaxInterstitial();
  EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call"));
  EXPECT_FALSE(w.log.Contains("QX >> Admob:iad:ShowCall:Offline")) << "no fallback offline";
}

TEST(InterstitialMax, DisplayFailureClearsTheRewardFlagAndReloads) {
  AdsTestWorld w(MaxShowEndingWith(services::ShowOutcome::FailDisplay));
  w.Step(2);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowInterstitial);
  // The request raises this flag before the outcome is known, so the display failure has to lower
  // it again.
  EXPECT_TRUE(Ads_Manager::interReward);
  w.Step(1);
  EXPECT_FALSE(Ads_Manager::interReward);
  EXPECT_TRUE(w.log.Contains("Interstitial failed to display with error code: DisplayFailed"));
  EXPECT_EQ(requester->paid, 0);
  // The next plain interstitial's close pays nothing either.
  w.SetFormat(AdNetworkId::Max, "interstitial", services::UnitSettings{});
  w.Step(1);
  // The flag is static and is what makes a close pay. Left raised by the failed show, it would
  // make this plain interstitial pay the earlier requester.
  w.manager->ShowMaxInterstitial();
  w.Step(7);
  EXPECT_TRUE(w.log.Contains("Interstitial dismissed"));
  EXPECT_EQ(requester->paid, 0);
}

TEST(InterstitialMax, ClickSetsTheSuppression) {
  AdsTestWorld w(MaxShowEndingWith(services::ShowOutcome::Click));
  w.Step(2);
  w.manager->ShowMaxInterstitial();
  w.Step(0.5);
  // The show request has already set the flag. Clearing it while the ad is up means that a true
  // value at the end comes from a later event.
  Ads_Manager::OppenApp_Not_Shown = false;
  w.Step(1);
  EXPECT_TRUE(w.log.Contains("Interstitial Ad is Clicked"));
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

// ---- Retry back-off ----

TEST(InterstitialRetry, ConsecutiveFailuresWait2To64Seconds) {
  AdsWorldOptions o = InterOptions();
  services::UnitSettings u = NoFill();
  // Loads answer without delay, so the gaps between two load lines measure the back-off alone.
  u.loadSeconds = 0;
  o.ads.max.formats["interstitial"] = u;
  AdsTestWorld w(o);
  // Two seconds for the set-up, 190 s for the seven waits and one second of slack.
  w.Step(2 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const auto loads = w.TimesOf("Load Inters AppLovin");
  // The loop reads up to loads[7], so eight entries have to exist: the first load and seven
  // retries.
  ASSERT_GE(loads.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.25) << "retry " << i + 1;
  // The counter goes on past the cap. Eight failed loads leave it at 8, while the wait stays at 64
  // s from the sixth failure on.
  EXPECT_EQ(w.manager->interstitialRetryAttempt, 8);
  EXPECT_TRUE(w.log.Contains("Interstitial failed to load with error code: NoFill"));
}

TEST(InterstitialRetry, AfterASuccessfulLoadTheNextFailureWaitsTwoSecondsAgain) {
  AdsWorldOptions o = InterOptions();
  services::UnitSettings u;
  u.loadSeconds = 0;
  u.showSeconds = 1;
  u.fill.kind = services::FillRule::Kind::Sequence;
  // The first load and its retry fail, the second retry fills, and the reload after the close
  // fails again.
  u.fill.sequence = {false, false, true, false};
  o.ads.max.formats["interstitial"] = u;
  AdsTestWorld w(o);
  // Set-up, then the waits of 2 s and 4 s that lead to the third load, the one that fills and sets
  // the counter back to 0.
  w.Step(2 + 2 + 4);
  EXPECT_EQ(w.manager->interstitialRetryAttempt, 0);
  ASSERT_TRUE(w.max().IsInterstitialReady("max-interstitial"));
  EXPECT_TRUE(w.log.Contains("Interstitial loaded"));
  w.manager->ShowMaxInterstitial();
  w.Step(1.5);  // closed: the reload fails
  EXPECT_EQ(w.manager->interstitialRetryAttempt, 1);
  // Longer than the 2 s wait expected now, but shorter than the 8 s that a third failure in a row
  // would bring.
  w.Step(3);
  const auto loads = w.TimesOf("Load Inters AppLovin");
  ASSERT_GE(loads.size(), 5u);
  EXPECT_NEAR(loads[1] - loads[0], 2, 0.25);
  EXPECT_NEAR(loads[2] - loads[1], 4, 0.25);
  // loads[3] is the reload after the close and loads[4] its first retry.
  EXPECT_NEAR(loads[4] - loads[3], 2, 0.25) << "the count started over";
}

TEST(InterstitialRetry, ADelayedLoadOfflineRequestsNothing) {
  AdsWorldOptions o = InterOptions();
  o.ads.max.formats["interstitial"] = NoFill();
  AdsTestWorld w(o);
  // The first load has failed and its 2 s wait is still running, so the connection drops with a
  // retry pending.
  w.Step(1.5);
  ASSERT_EQ(w.manager->interstitialRetryAttempt, 1);
  w.SetOnline(false);
  const int loads = w.max().LoadRequests("max-interstitial");
  // Covers the pending retry and the 4 s wait that another failure would start. With no request
  // made there is no failure to schedule a further one.
  w.Step(10);
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), loads) << "the retries stop offline";
}

// ---- AdMob ----

TEST(InterstitialAdmob, GuardsEndSilently) {
  // Each row breaks one condition of the AdMob show path and leaves the others met. The switch to
  // MAX is on in all of them, so a missing MAX call proves that a guard ends the request instead
  // of handing it on.
  struct Case {
    const char* name;
    nlohmann::json keys;
    int memory;
    bool admobInits;
  };
  const Case cases[] = {
      {"AdmobIntertital off", {{"AdInter", true}, {"InterAdmobMissMax", true}}, 4096, true},
      {"memory gate", {{"AdInter", true}, {"AdmobIntertital", true}, {"InterAdmobMissMax", true}}, 1024, true},
      {"not initialised", {{"AdInter", true}, {"AdmobIntertital", true}, {"InterAdmobMissMax", true}}, 4096, false},
  };
  for (const Case& c : cases) {
    AdsWorldOptions o;
    o.remoteKeys = c.keys;
    o.memoryMB = c.memory;
    o.ads.admob.initCompletes = c.admobInits;
    AdsTestWorld w(o);
    w.Step(2);
    // The set-up can write AdMob interstitial lines of its own, because the preload starts there.
    // Without the clear, the prefix check would find those.
    w.log.Clear();
    w.manager->ShowAdmobInterstitial();
    w.Frame();
    EXPECT_FALSE(w.log.ContainsPrefix("QX >> Admob:iad")) << c.name;
    EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call")) << c.name << ": no fallback";
    EXPECT_EQ(w.networks().Showing(), nullptr) << c.name;
  }
}

TEST(InterstitialAdmob, OfflineLogsOnly) {
  AdsTestWorld w(InterOptions({{"InterAdmobMissMax", true}}));
  w.Step(2);
  w.SetOnline(false);
  w.manager->ShowAdmobInterstitial();
  EXPECT_TRUE(w.log.Contains("QX >> Admob:iad:ShowCall:Offline"));
  // Contains compares whole lines: the offline line begins with this text and yet must not match.
  // ContainsPrefix is the one for beginnings.
  EXPECT_FALSE(w.log.Contains("QX >> Admob:iad:ShowCall"));
  EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call"));
}

TEST(InterstitialAdmob, MissLoadsAndShowsOnTheNextRequest) {
  AdsWorldOptions o = InterOptions();
  o.ads.admob.formats["interstitial"].fill.kind = services::FillRule::Kind::Sequence;
  // The preload during set-up uses up the first answer, so the miss below is certain and the load
  // it starts is the one that fills.
  o.ads.admob.formats["interstitial"].fill.sequence = {false, true};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1) << "isAdmobInter is on: the preload (no fill)";
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);
  w.log.Clear();
  w.manager->ShowAdmobInterstitial();
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:iad:ShowCall", "QX >> Admob:Interstitial Ad No Inventory.",
                             "QX >> Admob: inter ad :LoadRequest"}));
  // The miss has already started a load when the call returns, so the status has moved on from
  // NoInventory without a frame in between.
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
  w.Step(1);
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad loaded."));
  EXPECT_TRUE(w.manager->IsInterstitialAdReady());
  // Neither 0 nor 1, so a close that reset the time scale as the MAX one does would be noticed.
  w.world.SetTimeScale(0.5f);
  w.manager->ShowAdmobInterstitial();
  EXPECT_TRUE(w.log.Contains("QX >> Admob:iad:WillDisplay"));
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  w.Frame();
  w.Frame();
  ASSERT_NE(w.networks().Showing(), nullptr);
  EXPECT_EQ(w.networks().Showing()->network, AdNetworkId::AdMob);
  w.Step(0.3);
  // The status drops when the ad opens and not when it closes, so an ad on screen no longer counts
  // as loaded.
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded) << "opened";
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:Interstitial Ad open.", "QX >> Admob:Interstitial Ad recorded an impression.",
                             "QX >> Admob: Interstitial Ad closed."}));
  EXPECT_FLOAT_EQ(w.world.timeScale(), 0.5f) << "an AdMob close leaves the time scale";
  // The close requested the next one; the old ad was destroyed first.
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 3);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad Destroyed."));
}

TEST(InterstitialAdmob, LoadErrorsAndEmptyAnswersAreNoInventory) {
  {
    // Each case has a block of its own, so its world is gone before the next one is built and sets
    // the same static status.
    AdsWorldOptions o = InterOptions();
    o.ads.admob.formats["interstitial"] = NoFill();
    o.ads.admob.formats["interstitial"].loadError.message = "No fill.";
    AdsTestWorld w(o);
    w.Step(2);  // the preload of isAdmobInter
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad failed to load with error: No fill."));
    // No retry by itself.
    w.Step(10);
    // Ten seconds would hold the first two MAX retries, at 2 s and 6 s. AdMob has no such timer:
    // the next load waits for a request.
    EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1);
  }
  {
    AdsWorldOptions o = InterOptions();
    o.ads.admob.formats["interstitial"] = NoFill();
    // The answer brings neither an ad nor an error. It ends in the same status, but its log line
    // has no error text to add.
    o.ads.admob.formats["interstitial"].emptyAnswer = true;
    AdsTestWorld w(o);
    w.Step(2);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad failed to load."));
  }
}

TEST(InterstitialAdmob, ALoadInFlightOrAHeldAdRefusesANewLoad) {
  AdsWorldOptions o = InterOptions();
  o.ads.admob.formats["interstitial"].loadSeconds = 1e6;  // never answers in this test
  AdsTestWorld w(o);
  w.Step(2);
  // The preload from the set-up is still unanswered, so this call and the two after it are all
  // refused and the count stays at 1.
  w.manager->LoadAdmobInterstitial();
  w.manager->LoadAdmobInterstitial();
  w.Step(30);
  w.manager->LoadAdmobInterstitial();
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1) << "Loading never times out";
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);

  // The checks on the first world are finished by now. They have to be, as iAdStatus is static and
  // the loads of this second world change it.
  AdsTestWorld held(InterOptions());
  held.Step(2);
  held.manager->LoadAdmobInterstitial();
  held.Step(1);
  ASSERT_TRUE(held.manager->IsInterstitialAdAvailable());
  held.manager->LoadAdmobInterstitial();
  // The one request is the preload; neither explicit call added another, the second of them with
  // an ad certainly held.
  EXPECT_EQ(held.admob().LoadRequests("admob-interstitial"), 1);
}

TEST(InterstitialAdmob, ClickAndPaidEvents) {
  AdsWorldOptions o = InterOptions({{"AdmobIntertital", true}});
  o.ads.admob.formats["interstitial"].outcome = services::ShowOutcome::Click;
  o.ads.admob.formats["interstitial"].revenue = 0.002;
  AdsTestWorld w(o);
  w.Step(2);
  w.manager->LoadAdmobInterstitial();
  w.Step(1);
  w.manager->ShowAdmobInterstitial();
  w.Step(3);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad recorded a click."));
  // Paid events carry millionths of the currency unit: 0.002 times 1,000,000 is 2000.
  EXPECT_TRUE(w.log.Contains("Interstitial ad received a paid event. (currency: USD, value: 2000"));
}

TEST(InterstitialAdmob, ADisplayFailureOnlyLogs) {
  AdsWorldOptions o = InterOptions();
  o.ads.admob.formats["interstitial"].outcome = services::ShowOutcome::FailDisplay;
  AdsTestWorld w(o);
  w.Step(2);
  w.manager->LoadAdmobInterstitial();
  w.Step(1);
  w.manager->ShowAdmobInterstitial();
  w.Step(1);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:Interstitial Ad failed to show with error: The ad failed to display."));
  // The single request is the preload. A failed MAX show reloads, but here nothing is requested
  // and the ad object is not released.
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1) << "no reload";
  EXPECT_NE(w.manager->interstitialAd, nullptr) << "the failed ad stays held";
}

// ---- The fallback table ----

struct FallbackRow {
  const char* name;
  // The entry point the player's request goes through; it decides which network is asked first.
  void (Ads_Manager::*request)();
  // JSON text with just the fallback switches of the row. The test adds the two keys that turn the
  // networks on.
  const char* keys;
  bool maxFills;
  bool admobFills;
  // What happens.
  AdNetworkId showsOn;
  // When false, showsOn is a filler value and is not compared.
  bool shows;
  int maxShowCalls;    // "Inters AppLovin Show Call"
  int admobShowCalls;  // "QX >> Admob:iad:ShowCall"
};
// Lets GoogleTest print the name of a row in its messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FallbackRow& r) { return os << r.name; }

class InterstitialFallback : public ::testing::TestWithParam<FallbackRow> {};

// Sends one request and counts show calls and loads on both networks. In MaxMissToAdmob, MAX logs
// its call, misses and reloads, then AdMob logs its call and shows: one call each and one extra
// MAX load.
TEST_P(InterstitialFallback, AtMostOneHop) {
  const FallbackRow& row = GetParam();
  AdsWorldOptions o;
  o.remoteKeys = nlohmann::json::parse(row.keys);
  o.remoteKeys["AdInter"] = true;
  o.remoteKeys["AdmobIntertital"] = true;  // also preloads the AdMob interstitial
  if (!row.maxFills) o.ads.max.formats["interstitial"] = NoFill();
  if (!row.admobFills) o.ads.admob.formats["interstitial"] = NoFill();
  AdsTestWorld w(o);
  // Long enough for the first loads to be answered and too short for the first MAX retry, so the
  // counts taken next change through the request alone.
  w.Step(1.5);
  const int maxLoads = w.max().LoadRequests("max-interstitial");
  const int admobLoads = w.admob().LoadRequests("admob-interstitial");
  w.log.Clear();
  (w.manager->*row.request)();
  // No frame has run since the request, so both show calls, the hop included, happen inside it.
  EXPECT_EQ(w.log.Count("Inters AppLovin Show Call"), row.maxShowCalls);
  EXPECT_EQ(w.log.Count("QX >> Admob:iad:ShowCall"), row.admobShowCalls);
  // Each network that missed started one reload of its own.
  const bool maxMissed = w.log.Contains("Inters AppLovin Not Loaded");
  const bool admobMissed = w.log.Contains("QX >> Admob:Interstitial Ad No Inventory.");
  // A network that was not asked or that had an ad ready must not load here: the reload belongs to
  // the miss, not to the request.
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), maxLoads + (maxMissed ? 1 : 0));
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), admobLoads + (admobMissed ? 1 : 0));
  // The ad appears some frames after the request, so the showing ad is read after two of them.
  w.Frame();
  w.Frame();
  const services::ShowingAd* showing = w.networks().Showing();
  EXPECT_EQ(showing != nullptr, row.shows);
  if (showing && row.shows) {
    EXPECT_EQ(showing->network, row.showsOn);
  }
}

// Each network is asked first in four situations: ready, missing with its switch off, missing with
// its switch on, and both missing. The last pair has both switches on, so the one-hop rule is all
// that keeps the request from bouncing between the networks.
INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialFallback,
    ::testing::Values(
        FallbackRow{"MaxReady", &Ads_Manager::ShowMaxInterstitial, R"({"InterMaxMissAdmob": true})", true, true,
                    AdNetworkId::Max, true, 1, 0},
        FallbackRow{"MaxMissSwitchOff", &Ads_Manager::ShowMaxInterstitial, "{}", false, true, AdNetworkId::Max, false, 1,
                    0},
        FallbackRow{"MaxMissToAdmob", &Ads_Manager::ShowMaxInterstitial, R"({"InterMaxMissAdmob": true})", false, true,
                    AdNetworkId::AdMob, true, 1, 1},
        FallbackRow{"AdmobReady", &Ads_Manager::ShowAdmobInterstitial, R"({"InterAdmobMissMax": true})", true, true,
                    AdNetworkId::AdMob, true, 0, 1},
        FallbackRow{"AdmobMissSwitchOff", &Ads_Manager::ShowAdmobInterstitial, "{}", true, false, AdNetworkId::AdMob,
                    false, 0, 1},
        FallbackRow{"AdmobMissToMax", &Ads_Manager::ShowAdmobInterstitial, R"({"InterAdmobMissMax": true})", true, false,
                    AdNetworkId::Max, true, 1, 1},
        FallbackRow{"BothMissFromMax", &Ads_Manager::ShowMaxInterstitial,
                    R"({"InterMaxMissAdmob": true, "InterAdmobMissMax": true})", false, false, AdNetworkId::Max, false, 1,
                    1},
        FallbackRow{"BothMissFromAdmob", &Ads_Manager::ShowAdmobInterstitial,
                    R"({"InterMaxMissAdmob": true, "InterAdmobMissMax": true})", false, false, AdNetworkId::Max, false, 1,
                    1}),
    RowName());

TEST(InterstitialFallbackRule, BothMissEachNetworkReloadsOnceAndTheRequestEnds) {
  AdsWorldOptions o = InterOptions({{"InterMaxMissAdmob", true}, {"InterAdmobMissMax", true}});
  o.ads.max.formats["interstitial"] = NoFill();
  o.ads.admob.formats["interstitial"] = NoFill();
  AdsTestWorld w(o);
  w.Step(1.5);  // the first MAX load has failed; its retry waits 2 s
  // Taken while the 2 s retry is pending. The load started by the miss comes on top of that retry
  // and does not wait for it.
  const int maxLoads = w.max().LoadRequests("max-interstitial");
  const int admobLoads = w.admob().LoadRequests("admob-interstitial");
  w.manager->ShowMaxInterstitial();
  // Just one more: the AdMob miss does not come back to MAX, which would have missed and loaded a
  // second time.
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), maxLoads + 1);
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), admobLoads + 1);
  EXPECT_EQ(w.log.Count("Inters AppLovin Show Call"), 1);
  EXPECT_EQ(w.log.Count("QX >> Admob:iad:ShowCall"), 1);
}

// ---- The rewarded interstitial ----

TEST(RewardedInterstitial, PaysOnCloseBeforeTheTimeScaleIsResetAndBeforeTheReload) {
  AdsTestWorld w(InterOptions());
  w.Step(2);
  Requester* requester = w.AddRequester();
  // The requester notes the time scale when it is paid. Starting from 0 makes the order visible: 0
  // means paid before the reset, 1 would mean after it.
  w.world.SetTimeScale(0);
  Ads_Manager::OppenApp_Not_Shown = false;
  // Kept in a variable to compare it with the pending callback after the request.
  const RewardUserDelegate reward = requester->Delegate();
  w.manager->ShowInterstitial(reward);
  EXPECT_TRUE(w.log.InOrder({"Rewarded Inters AppLovin Show Call", "Rewarded Inters AppLovin Will Display"}));
  EXPECT_TRUE(Ads_Manager::interReward);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "the rewarded interstitial does not set it before it shows";
  EXPECT_EQ(Ads_Manager::NotifyReward, reward) << "the request's callback is pending";
  w.Step(2);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_FLOAT_EQ(requester->timeScaleAtPay, 0.0f) << "the callback runs before the time scale is set to 1";
  EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
  EXPECT_FALSE(Ads_Manager::interReward);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "its close sets it";
  const auto pay = w.TimesOf("Give Reward On Inter Dismissed");
  // Exactly one payment line, so the close cannot have paid twice.
  ASSERT_EQ(pay.size(), 1u);
  EXPECT_TRUE(w.log.InOrder({"Give Reward On Inter Dismissed", "Interstitial dismissed", "Load Inters AppLovin"}));
}

TEST(RewardedInterstitial, ClosedEarlyStillPays) {
  AdsTestWorld w(MaxShowEndingWith(services::ShowOutcome::CloseEarly));
  w.Step(2);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowInterstitial);
  w.Step(2);
  // For this format the close is what pays; watching to the end is no condition.
  EXPECT_EQ(requester->paid, 1);
}

TEST(RewardedInterstitial, NotReadyReloadsWithoutNoticeFallbackOrCallback) {
  AdsWorldOptions o = InterOptions({{"InterMaxMissAdmob", true}});
  o.ads.max.formats["interstitial"] = NoFill();
  AdsTestWorld w(o);
  w.Step(1.5);
  Requester* earlier = w.AddRequester("Earlier");
  // A callback from an earlier request is put in place by hand. A request that misses must neither
  // replace it nor call it, and the id shows whether it was replaced.
  Ads_Manager::NotifyReward = earlier->Delegate();
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  const int loads = w.max().LoadRequests("max-interstitial");
  Requester* requester = w.RequestFor(&Ads_Manager::ShowInterstitial);
  EXPECT_TRUE(w.log.InOrder({"Rewarded Inters AppLovin Show Call", "Rewarded Inters AppLovin Not Loaded"}));
  // The retry timer has not fired yet at 1.5 s, so the extra load is the one from this request.
  EXPECT_EQ(w.max().LoadRequests("max-interstitial"), loads + 1);
  EXPECT_FALSE(w.NoticeShowing());
  EXPECT_FALSE(w.log.Contains("QX >> Admob:iad:ShowCall"));
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(earlier->paid, 0);
}

TEST(RewardedInterstitial, OfflineDoesNothingVisibleAndKeepsThePendingReward) {
  AdsTestWorld w(InterOptions());
  w.Step(2);
  Requester* earlier = w.AddRequester("Earlier");
  Ads_Manager::NotifyReward = earlier->Delegate();
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  w.SetOnline(false);
  // Emptied so that the next check can demand complete silence. Not even the show call is logged,
  // whereas an offline AdMob request does write a line.
  w.log.Clear();
  w.RequestFor(&Ads_Manager::ShowInterstitial);
  EXPECT_TRUE(w.log.Texts().empty());
  EXPECT_FALSE(w.NoticeShowing());
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
}

TEST(RewardedInterstitial, APlainInterstitialNeverPays) {
  AdsTestWorld w(InterOptions());
  w.Step(2);
  Requester* requester = w.AddRequester();
  // A callback is pending but the request is a plain one, so the reward flag stays down. The close
  // needs the flag as well as the callback to pay.
  Ads_Manager::NotifyReward = requester->Delegate();
  w.manager->ShowMaxInterstitial();
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
}
