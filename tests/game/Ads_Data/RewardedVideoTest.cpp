// Rewarded videos — the MAX request and its events, the AdMob fallback with its one
// hop, the retry back-off, the AdMob load gate, the pending reward rule, and
// the mended faults (a requester that is gone; MAX set up late).

#include "AdsTestWorld.h"

using namespace adstest;
using services::AdNetworkId;

namespace {

// A flag that is true leaves the network's settings as the world gives them; a flag that is false
// replaces them with a unit that does not fill. The keys are taken by value and AdmobRewarded is
// set afterwards, so it is on whatever the caller passes.
AdsWorldOptions FallbackOptions(bool maxFills, bool admobFills, nlohmann::json keys) {
  AdsWorldOptions o;
  o.remoteKeys = std::move(keys);
  o.remoteKeys["AdmobRewarded"] = true;  // the AdMob rewarded video is preloaded
  if (!maxFills) o.ads.max.formats["rewarded"] = NoFill();
  if (!admobFills) o.ads.admob.formats["rewarded"] = NoFill();
  return o;
}

// Both networks' videos ready; the MAX one's shows end with `outcome`.
AdsWorldOptions MaxShowEndingWith(services::ShowOutcome outcome) {
  return EndingWith({}, AdNetworkId::Max, "rewarded", outcome);
}

// MAX has no video and the request hops to AdMob, whose shows end with `outcome`.
AdsWorldOptions AdmobShowEndingWith(services::ShowOutcome outcome) {
  // MAX must miss and the switch must be on; with either condition unmet, a request through
  // ShowRewardedVideo would not reach the AdMob video.
  return EndingWith(FallbackOptions(false, true, {{"RewardedMaxMissAdmob", true}}), AdNetworkId::AdMob, "rewarded",
                    outcome);
}

}  // namespace

// ---- AppLovin MAX ----

TEST(RewardedMax, SetUpSubscribesSevenHandlersAndLoads) {
  AdsTestWorld w;
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"Initial Reward AppLovin", "Load Reward AppLovin", "Rewarded ad loaded"}));
  auto& e = w.max().Rewarded;
  // The count is exactly one per event. A second subscription would handle the same event twice,
  // and for ReceivedReward that means running the callback twice for one video.
  for (size_t n : {e.Loaded.Count(), e.LoadFailed.Count(), e.DisplayFailed.Count(), e.Clicked.Count(), e.Hidden.Count(),
                   e.ReceivedReward.Count(), e.RevenuePaid.Count()})
    EXPECT_EQ(n, 1u);
}

TEST(RewardedMax, ReadyShowsAndTheRewardEventPaysAfterSettingTheTimeScaleTo1) {
  AdsTestWorld w;
  w.Step(2);
  Requester* requester = w.AddRequester();
  // With the scale at 0, the value the requester records when it is paid tells the order: 1 means
  // the scale was set before the callback ran, 0 would mean after it.
  w.world.SetTimeScale(0);
  // The flag is static and is cleared here so that finding it true below must come from this
  // request.
  Ads_Manager::OppenApp_Not_Shown = false;
  const RewardUserDelegate reward = requester->Delegate();
  w.manager->ShowRewardedVideo(reward);
  EXPECT_TRUE(w.log.InOrder({"Reward AppLovin Show Call", "Reward AppLovin Will Display"}));
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  // The callback becomes the pending one during the request itself, before any time has passed.
  EXPECT_EQ(Ads_Manager::NotifyReward, reward);
  EXPECT_FALSE(w.NoticeShowing());
  w.Step(2);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_FLOAT_EQ(requester->timeScaleAtPay, 1.0f);
  EXPECT_TRUE(w.log.InOrder({"Rewarded ad received reward", "Rewarded ad dismissed", "Load Reward AppLovin"}));
  EXPECT_EQ(Ads_Manager::NotifyReward, reward) << "the callback stays pending after it ran";
}

TEST(RewardedMax, ADismissalWithoutARewardPaysNothingAndLeavesTheTimeScale) {
  // The video is shown and dismissed, but no reward event comes.
  AdsTestWorld w(MaxShowEndingWith(services::ShowOutcome::CloseEarly));
  w.Step(2);
  // A scale that is neither 0 nor 1 reveals any write: the reward event would leave 1 behind, and
  // here 0.25 has to survive.
  w.world.SetTimeScale(0.25f);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_TRUE(w.log.Contains("Rewarded ad dismissed"));
  EXPECT_FLOAT_EQ(w.world.timeScale(), 0.25f);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

TEST(RewardedMax, ADisplayFailurePaysNothingAndReloads) {
  AdsTestWorld w(MaxShowEndingWith(services::ShowOutcome::FailDisplay));
  w.Step(2);
  // Loads are counted relative to this point, because start-up has already requested at least one.
  const int loads = w.max().LoadRequests("max-rewarded");
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  w.Step(1);
  EXPECT_TRUE(w.log.Contains("Rewarded ad failed to display with error code: DisplayFailed"));
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), loads + 1);
  EXPECT_EQ(requester->paid, 0);
}

TEST(RewardedMax, OfflineShowsTheNoticeRequestsNoLoadAndKeepsThePendingReward) {
  // A first video is watched to its end so that a callback is already pending. The refused request
  // must neither replace it nor run it again, which is why the earlier requester still has 1
  // payment at the end.
  AdsTestWorld w;
  w.Step(2);
  Requester* earlier = w.AddRequester("Earlier");
  w.manager->ShowRewardedVideo(earlier->Delegate());
  w.Step(2);
  ASSERT_EQ(earlier->paid, 1);
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  w.SetOnline(false);
  const int loads = w.max().LoadRequests("max-rewarded");
  Requester* requester = w.AddRequester();
  // The earlier request has already logged its show call, so the log is emptied before looking for
  // the absence of a new one.
  w.log.Clear();
  w.manager->ShowRewardedVideo(requester->Delegate());
  EXPECT_TRUE(w.NoticeShowing());
  EXPECT_FALSE(w.log.Contains("Reward AppLovin Show Call"));
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), loads);
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
  // The notice lasts about one second: it is still there after 0.9 s and gone after 0.9 + 0.2 =
  // 1.1 s.
  w.Step(0.9);
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(0.2);
  EXPECT_FALSE(w.NoticeShowing());
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(earlier->paid, 1);
}

TEST(RewardedMax, AMissWithTheFallbackOffShowsTheNoticeAndReloadsOnly) {
  // The empty key object leaves RewardedMaxMissAdmob off, while the AdMob video does fill. The
  // missing AdMob show is thus due to the switch and not to a lack of ads.
  AdsWorldOptions o = FallbackOptions(false, true, nlohmann::json::object());
  AdsTestWorld w(o);
  // After 1.5 s the first load has failed and its retry, due 2 s after the failure, is still
  // waiting. The extra load counted below therefore comes from the request.
  w.Step(1.5);
  const int loads = w.max().LoadRequests("max-rewarded");
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  EXPECT_TRUE(w.log.InOrder({"Reward AppLovin Show Call", "Reward AppLovin Not Loaded", "Load Reward AppLovin"}));
  EXPECT_TRUE(w.NoticeShowing());
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), loads + 1);
  EXPECT_FALSE(w.log.Contains("QX >> Admob:rad:ShowCall"));
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(w.networks().Showing(), nullptr);
}

// ---- Retry back-off ----

TEST(RewardedRetry, ConsecutiveFailuresWait2To64Seconds) {
  AdsWorldOptions o;
  services::UnitSettings u = NoFill();
  // A load that fails at once adds no time of its own, so the gap between two load lines is the
  // back-off wait.
  u.loadSeconds = 0;
  o.ads.max.formats["rewarded"] = u;
  AdsTestWorld w(o);
  // The sum is 2 s for the start, 190 s for the seven waits and 1 s to spare, 193 s in all.
  w.Step(2 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const auto loads = w.TimesOf("Load Reward AppLovin");
  // Seven waits lie between eight loads.
  ASSERT_GE(loads.size(), 8u);
  // The wait doubles with each failure in a row, from 2 up to 64 at the sixth; the seventh stays
  // at 64 instead of going on to 128.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.25) << "retry " << i + 1;
  EXPECT_TRUE(w.log.Contains("Rewarded ad failed to load with error code: NoFill"));
}

// The retry counter has to return to 0 when a load succeeds. Otherwise the failure after the
// watched video would count as the third in a row and wait 8 s.
TEST(RewardedRetry, AfterASuccessfulLoadTheNextFailureWaitsTwoSecondsAgain) {
  AdsWorldOptions o;
  services::UnitSettings u;
  u.loadSeconds = 0;
  u.showSeconds = 1;
  u.fill.kind = services::FillRule::Kind::Sequence;
  // The first two loads fail, the third fills, and the fourth, requested when the video closes,
  // fails.
  u.fill.sequence = {false, false, true, false};
  o.ads.max.formats["rewarded"] = u;
  AdsTestWorld w(o);
  // Two seconds for the start, then waits of 2 s and 4 s after the two failures, bring the third
  // load, which fills and resets the counter.
  w.Step(2 + 2 + 4);
  EXPECT_EQ(w.manager->rewardedRetryAttempt, 0);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  // The show takes 1 s and the reload fails at once, so 1.5 s covers the reward, the reload and
  // the first new failure, which puts the counter at 1.
  w.Step(1.5);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_EQ(w.manager->rewardedRetryAttempt, 1);
  w.Step(3);
  const auto loads = w.TimesOf("Load Reward AppLovin");
  ASSERT_GE(loads.size(), 5u);
  // loads[3] is the fourth load and loads[4] its retry, so their distance is the wait after the
  // reset.
  EXPECT_NEAR(loads[4] - loads[3], 2, 0.25);
}

TEST(RewardedRetry, ADelayedLoadOfflineRequestsNothing) {
  AdsWorldOptions o;
  o.ads.max.formats["rewarded"] = NoFill();
  AdsTestWorld w(o);
  w.Step(1.5);
  // One failure is recorded, so a delayed load is already scheduled when the connection goes away.
  ASSERT_EQ(w.manager->rewardedRetryAttempt, 1);
  w.SetOnline(false);
  const int loads = w.max().LoadRequests("max-rewarded");
  // The delay is 2 s, so the scheduled load comes due well within these ten seconds. It finds the
  // device offline and requests nothing, and the count stays where it was.
  w.Step(10);
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), loads);
}

// ---- The AdMob fallback ----

TEST(RewardedFallback, AMaxMissWithAnAdmobAdShowsTheNoticeAndTheAdmobAdWhichPays) {
  AdsTestWorld w(FallbackOptions(false, true, {{"RewardedMaxMissAdmob", true}}));
  w.Step(1.5);
  // MAX does not fill in this world, so the readiness seen here is that of the AdMob video.
  ASSERT_TRUE(w.manager->IsRewardedAdReady());
  Requester* requester = w.AddRequester();
  // The MAX reward event would set the scale to 1. Keeping 0.5 tells the two reward paths apart.
  w.world.SetTimeScale(0.5f);
  const RewardUserDelegate reward = requester->Delegate();
  w.manager->ShowRewardedVideo(reward);
  EXPECT_TRUE(w.NoticeShowing());
  EXPECT_TRUE(w.log.InOrder({"Reward AppLovin Not Loaded", "QX >> Admob:rad:ShowCall", "QX >> Admob: Rewarded Ad WillDisplay."}));
  EXPECT_EQ(Ads_Manager::NotifyReward, reward);
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_FLOAT_EQ(requester->timeScaleAtPay, 0.5f) << "the AdMob side does not touch the time scale";
  EXPECT_FLOAT_EQ(w.world.timeScale(), 0.5f);
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob: Rewarded Ad opening.", "QX >> Admob: Rewarded Ad recorded an impression.",
                             "QX >> give reward to user after watching Rewarded Ad", "QX >> Admob: Rewarded Ad closed."}));
  EXPECT_TRUE(w.log.Contains("Rewarded ad received a paid event. (currency: USD, value: 10000"));
  // The close asked for the next AdMob ad; the shown one was destroyed first.
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 2);
  EXPECT_TRUE(w.log.Contains("QX >> Admob: Rewarded Ad Destroyed."));
}

// Each row shuts one gate and leaves the other open: 1024 MB with AdMob initialized, and 4096 MB
// with an AdMob set-up that does not complete. A failing row therefore points at one gate.
struct GuardCase {
  const char* name;
  int memoryMB;
  bool admobInits;
};
std::ostream& operator<<(std::ostream& os, const GuardCase& c) { return os << c.name; }

class RewardedFallbackGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(RewardedFallbackGuard, StopsBeforeTheReadyTestKeepingTheEarlierPendingReward) {
  const GuardCase c = GetParam();
  // Both switches are on and AdMob's unit would fill, so neither a switch nor a lack of ads can be
  // what stops the fallback.
  AdsWorldOptions o = FallbackOptions(false, true, {{"RewardedMaxMissAdmob", true}, {"RewardedAdmobMissMax", true}});
  o.memoryMB = c.memoryMB;
  o.ads.admob.initCompletes = c.admobInits;
  AdsTestWorld w(o);
  w.Step(1.5);
  Requester* earlier = w.AddRequester("Earlier");
  // The callback is assigned directly, which makes it pending without an ad having been shown. The
  // request below must leave it alone because the fallback is turned back at its gates.
  Ads_Manager::NotifyReward = earlier->Delegate();
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  const int loads = w.max().LoadRequests("max-rewarded");
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  // MAX is tried a single time, so the refused fallback does not lead back to it.
  EXPECT_EQ(w.log.Count("Reward AppLovin Not Loaded"), 1);
  EXPECT_FALSE(w.log.Contains("QX >> Admob:rad:ShowCall"));
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), loads + 1);
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(3);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(earlier->paid, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedFallbackGuard,
                         ::testing::Values(GuardCase{"MemoryGate", 1024, true}, GuardCase{"AdmobNotReady", 4096, false}),
                         RowName());

TEST(RewardedFallback, AMissOnBothNetworksShowsTheNoticeTwiceReloadsEachAndDoesNotComeBack) {
  // Both networks miss and both switches point at the other network. Without a limit of one hop
  // the request would go back and forth between them.
  AdsTestWorld w(FallbackOptions(false, false, {{"RewardedMaxMissAdmob", true}, {"RewardedAdmobMissMax", true}}));
  w.Step(1.5);
  // AdMob's first load has already been answered, so the load gate will let the request ask for
  // another one; in the Loading state it would be refused.
  ASSERT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::NoInventory);
  const int maxLoads = w.max().LoadRequests("max-rewarded");
  const int admobLoads = w.admob().LoadRequests("admob-rewarded");
  Requester* earlier = w.AddRequester("Earlier");
  Ads_Manager::NotifyReward = earlier->Delegate();
  Requester* requester = w.AddRequester();
  const RewardUserDelegate reward = requester->Delegate();
  w.Step(0.5);
  w.manager->EnableNoAdLoaded();  // a notice already showing for 0.5 s ...
  w.Step(0.5);
  w.manager->ShowRewardedVideo(reward);  // ... is restarted by the request's two notices
  // One show call per network is the whole path: MAX misses, AdMob misses, and the request ends
  // there.
  EXPECT_EQ(w.log.Count("Reward AppLovin Show Call"), 1);
  EXPECT_EQ(w.log.Count("QX >> Admob:rad:ShowCall"), 1);
  EXPECT_TRUE(w.log.Contains("QX >> Admob: Rewarded Ad No Inventory."));
  // Each miss asks its own network for a new ad, so both counts grow by one.
  EXPECT_EQ(w.max().LoadRequests("max-rewarded"), maxLoads + 1);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), admobLoads + 1);
  EXPECT_EQ(Ads_Manager::NotifyReward, reward) << "the fallback passed its gates: the new callback is pending";
  // The first notice would have ended 1 s after it appeared, but this point is 0.5 + 0.9 = 1.4 s
  // after it. The restart gives a full second again, and the two notices of the request do not add
  // up to two: at 1.1 s after the request the notice is gone.
  w.Step(0.9);
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(0.2);
  EXPECT_FALSE(w.NoticeShowing());
  w.Step(3);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(earlier->paid, 0);
}

// The same hop in the other direction: AdMob is asked first and has nothing, and
// RewardedAdmobMissMax sends the request to MAX, whose video is ready.
TEST(RewardedFallback, ShowAdmobRewardedVideoAsTheFirstNetworkHopsToMaxOnce) {
  AdsTestWorld w(FallbackOptions(true, false, {{"RewardedMaxMissAdmob", true}, {"RewardedAdmobMissMax", true}}));
  w.Step(1.5);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowAdmobRewardedVideo);
  EXPECT_EQ(w.log.Count("QX >> Admob:rad:ShowCall"), 1);
  EXPECT_EQ(w.log.Count("Reward AppLovin Show Call"), 1);
  w.Step(3);
  EXPECT_EQ(requester->paid, 1) << "the MAX ad of the hop pays";
}

TEST(RewardedFallback, OfflineAdmobShowsTheNoticeOnly) {
  // Both networks can fill here, so it is the missing connection that keeps the AdMob show call
  // from being reached.
  AdsTestWorld w(FallbackOptions(true, true, nlohmann::json::object()));
  w.Step(1.5);
  w.SetOnline(false);
  Requester* earlier = w.AddRequester("Earlier");
  Ads_Manager::NotifyReward = earlier->Delegate();
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  w.RequestFor(&Ads_Manager::ShowAdmobRewardedVideo);
  EXPECT_TRUE(w.NoticeShowing());
  EXPECT_FALSE(w.log.Contains("QX >> Admob:rad:ShowCall"));
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
}

// ---- The AdMob load gate ----

TEST(RewardedAdmobLoad, RefusedWhileLoadingOrHoldingAShowableAd) {
  AdsWorldOptions o = FallbackOptions(true, true, nlohmann::json::object());
  // With the answer held back the status stays Loading, and both further load calls are refused,
  // the second one more than 60 s after the preload.
  o.ads.admob.formats["rewarded"].loadSeconds = 1e6;  // the answer never comes
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::Loading);
  w.manager->LoadAdmobRewardedVideo();
  w.Step(60);
  w.manager->LoadAdmobRewardedVideo();
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 1) << "Loading never times out";

  // The second ground for refusal: the preloaded video has arrived and can be shown, so another
  // load call leaves the count at 1.
  AdsTestWorld held(FallbackOptions(true, true, nlohmann::json::object()));
  held.Step(2);
  ASSERT_TRUE(held.manager->IsRewardedAdAvailable());
  held.manager->LoadAdmobRewardedVideo();
  EXPECT_EQ(held.admob().LoadRequests("admob-rewarded"), 1);
}

TEST(RewardedAdmobLoad, ErrorsAndEmptyAnswersAreNoInventoryAndNotRetried) {
  {
    AdsTestWorld w(FallbackOptions(true, false, nlohmann::json::object()));
    w.Step(2);
    EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.log.Contains("QX >> Admob: Rewarded Ad failed to load with error: No fill."));
    // On the MAX side a failed load is tried again after 2 s. Ten quiet seconds with the count
    // still at 1 show that AdMob has no such retry; a later load has to be asked for.
    w.Step(10);
    EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 1);
  }
  {
    AdsWorldOptions o = FallbackOptions(true, false, nlohmann::json::object());
    // The load ends without an ad and without an error, so the expected log line stops after
    // "load". The line with an error reads "failed to load with error" and could not satisfy this
    // check.
    o.ads.admob.formats["rewarded"].emptyAnswer = true;
    AdsTestWorld w(o);
    w.Step(2);
    EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.log.Contains("QX >> Admob: Rewarded Ad failed to load."));
  }
}

TEST(RewardedAdmobLoad, ADisplayFailureOnlyLogsAndKeepsTheAd) {
  // A failed display on MAX requests a reload at once. Here the ad object stays in place and the
  // count stays at the single preload.
  AdsTestWorld w(AdmobShowEndingWith(services::ShowOutcome::FailDisplay));
  w.Step(1.5);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  w.Step(2);
  EXPECT_TRUE(w.log.Contains("QX >> Admob: Rewarded Ad failed to show with error: The ad failed to display."));
  EXPECT_EQ(requester->paid, 0);
  EXPECT_NE(w.manager->rewardedAd, nullptr);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 1);
}

// A click on either network's video is logged, and the video still pays.
TEST(RewardedClick, IsLoggedAndStillPaysOnEitherNetwork) {
  // The requests go through ShowRewardedVideo in both rows; the options decide which network
  // answers. The times differ because the AdMob row starts with a MAX miss and is given 3 s to
  // finish instead of 2.
  struct Row {
    const char* name;
    AdsWorldOptions options;
    double startUp;
    double watch;
    const char* clickLog;
  };
  const Row rows[] = {
      {"max", MaxShowEndingWith(services::ShowOutcome::Click), 2, 2, "Rewarded ad clicked"},
      {"admob", AdmobShowEndingWith(services::ShowOutcome::Click), 1.5, 3,
       "QX >> Admob: Rewarded Ad recorded a click."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh world per row, so that the first row's log and payment cannot satisfy the second.
    AdsTestWorld w(row.options);
    w.Step(row.startUp);
    Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
    w.Step(row.watch);
    EXPECT_TRUE(w.log.Contains(row.clickLog));
    EXPECT_EQ(requester->paid, 1);
  }
}

// ---- The pending reward rule ----

TEST(PendingReward, StartsEmptyAndIsReplacedOnlyWhereStep7Says) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  o.ads.max.formats["rewarded"].fill.kind = services::FillRule::Kind::Sequence;
  o.ads.max.formats["rewarded"].fill.sequence = {true, false};  // the reload after the first close fails
  AdsTestWorld w(o);
  EXPECT_FALSE(Ads_Manager::NotifyReward.IsSet());
  w.Step(2);
  Requester* a = w.AddRequester("A");
  Requester* b = w.AddRequester("B");
  Requester* c = w.AddRequester("C");

  const RewardUserDelegate ra = a->Delegate();
  w.manager->ShowRewardedVideo(ra);  // a MAX rewarded ad shows: replaced
  EXPECT_EQ(Ads_Manager::NotifyReward, ra);
  w.Step(2);
  EXPECT_EQ(a->paid, 1);
  EXPECT_EQ(Ads_Manager::NotifyReward, ra) << "never cleared";

  // A MAX miss without a fallback leaves it in place.
  ASSERT_FALSE(w.max().IsRewardedAdReady("max-rewarded"));
  // No fallback switch is among the keys, so this miss ends at MAX. B's callback is dropped
  // without becoming pending, and B stays unpaid to the end.
  w.manager->ShowRewardedVideo(b->Delegate());
  EXPECT_EQ(Ads_Manager::NotifyReward, ra);

  // A rewarded interstitial that shows replaces it.
  const RewardUserDelegate rc = c->Delegate();
  w.manager->ShowInterstitial(rc);
  EXPECT_EQ(Ads_Manager::NotifyReward, rc);
  w.Step(2);
  EXPECT_EQ(c->paid, 1);
  EXPECT_EQ(a->paid, 1);
  EXPECT_EQ(b->paid, 0);
}

// Since the callback stays pending after its run, any path that invoked it by mistake would raise
// A's payment from 1 to 2. The three actions below are given time to finish for that reason.
TEST(PendingReward, OnlyTheRewardPathsRunIt) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  AdsTestWorld w(o);
  w.Step(2);
  Requester* a = w.AddRequester();
  w.manager->ShowRewardedVideo(a->Delegate());
  w.Step(2);
  ASSERT_EQ(a->paid, 1);
  // A plain interstitial's close, a load, a notice: none runs the pending callback.
  w.manager->ShowMaxInterstitial();
  w.Step(2);
  w.manager->EnableNoAdLoaded();
  w.Step(2);
  EXPECT_EQ(a->paid, 1);
}

TEST(PendingReward, TheMaxRewardEventRunsTheCallbackPendingAtThatMoment) {
  AdsWorldOptions o;
  o.remoteKeys = {{"RewardedMaxMissAdmob", true}, {"AdmobRewarded", true}};
  // AdMob has nothing to show, so B's hop changes the pending callback and puts no second video on
  // screen. The one reward event left is that of A's video.
  o.ads.admob.formats["rewarded"] = NoFill();
  AdsTestWorld w(o);
  w.Step(2);
  Requester* a = w.AddRequester("A");
  Requester* b = w.AddRequester("B");
  w.manager->ShowRewardedVideo(a->Delegate());  // MAX shows for A
  // While it shows, B's request misses MAX (the ad is on screen) and the AdMob fallback passes its
  // gates: B's callback becomes the pending one, and the reward event of A's ad runs it.
  w.Frame();
  w.manager->ShowRewardedVideo(b->Delegate());
  w.Step(3);
  // One reward event makes one payment, and it goes to the callback that is pending when the event
  // arrives, not to the one that opened the video.
  EXPECT_EQ(a->paid, 0);
  EXPECT_EQ(b->paid, 1);
}

// ---- Mended fault: a reward callback whose requester is gone does nothing ----

TEST(RewardedRequesterGone, TheRewardOfADestroyedRequesterDoesNothing) {
  AdsTestWorld w;
  w.Step(2);
  // The count is kept in the test because the requester, with its own paid field, is gone by the
  // time it is read.
  int paid = 0;
  Requester* requester = w.AddRequester();
  requester->paidOutside = &paid;
  platform::GameObject* requesterObject = &requester->gameObject();
  w.manager->ShowRewardedVideo(requester->Delegate());
  EXPECT_TRUE(Ads_Manager::NotifyReward.IsRequesterAlive());
  w.world.Destroy(requesterObject);  // its scene unloads while the ad shows
  // The destruction is given a frame to take effect before the delegate is asked about its
  // requester.
  w.Frame();
  EXPECT_FALSE(Ads_Manager::NotifyReward.IsRequesterAlive());
  EXPECT_TRUE(Ads_Manager::NotifyReward.IsSet()) << "still pending: never cleared";
  w.Step(2);
  // The reward event did arrive, so the zero below comes from the dead requester and not from a
  // missing reward.
  EXPECT_TRUE(w.log.Contains("Rewarded ad received reward"));
  EXPECT_EQ(paid, 0);
  EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
}

TEST(RewardedRequesterGone, AScenesLoadBetweenRequestAndRewardIsSafeOnEveryPath) {
  // The AdMob reward and the rewarded interstitial's close, with the requester gone.
  AdsWorldOptions o = FallbackOptions(false, true, {{"RewardedMaxMissAdmob", true}, {"AdInter", true}});
  AdsTestWorld w(o);
  w.Step(1.5);
  // Both halves of the test count into this variable, so a payment on either path would show.
  int paid = 0;
  Requester* r1 = w.AddRequester("R1");
  r1->paidOutside = &paid;
  w.manager->ShowRewardedVideo(r1->Delegate());  // AdMob shows
  w.world.Destroy(&r1->gameObject());
  w.Step(3);
  // This line proves that the AdMob reward path was reached with the requester already destroyed.
  EXPECT_TRUE(w.log.Contains("QX >> give reward to user after watching Rewarded Ad"));
  EXPECT_EQ(paid, 0);

  // The second half needs a MAX interstitial that can show, so the format gets plain settings and
  // a load is requested before R2 asks for it.
  w.SetFormat(AdNetworkId::Max, "interstitial", services::UnitSettings{});
  w.manager->LoadMaxInterstitial();
  w.Step(1);
  Requester* r2 = w.AddRequester("R2");
  r2->paidOutside = &paid;
  w.manager->ShowInterstitial(r2->Delegate());
  w.world.Destroy(&r2->gameObject());
  w.Step(7);
  // Again the log shows that the reward step ran at the close, which makes the unchanged count
  // meaningful.
  EXPECT_TRUE(w.log.Contains("Give Reward On Inter Dismissed"));
  EXPECT_EQ(paid, 0);
}

TEST(RewardedRequesterGone, DelegateBindingRules) {
  AdsTestWorld w;
  Requester* requester = w.AddRequester();
  RewardUserDelegate empty;
  EXPECT_FALSE(empty.IsSet());
  empty.Invoke();  // nothing
  // Binding ties the call to the life of the requester. A copy compares equal to its source and
  // calls the same method, which the tests above rely on when they compare a kept delegate with
  // NotifyReward.
  RewardUserDelegate d = RewardUserDelegate::Bind(requester, &Requester::Pay);
  RewardUserDelegate copy = d;
  EXPECT_EQ(copy, d);
  copy();
  EXPECT_EQ(requester->paid, 1);
  int calls = 0;
  // The lambda does not touch the requester, yet it is bound to it. Its counter lives outside, so
  // it can still be read after the requester is destroyed.
  RewardUserDelegate lambda = RewardUserDelegate::Bind(requester, [&calls] { ++calls; });
  lambda.Invoke();
  EXPECT_EQ(calls, 1);
  // Destroyed on the spot, so no frame is needed before the checks. From here on the requester
  // pointer must not be used, which is why the outside counter is compared.
  w.world.DestroyImmediate(&requester->gameObject());
  lambda.Invoke();
  d.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.IsRequesterAlive());
}

// ---- Mended fault: MAX set up late, so a rewarded video found ready later pays ----

TEST(RewardedLateMaxSetUp, ALoadStartedWithoutHandlersPaysOnceTheFormatIsSetUp) {
  // MAX finishes its initialization while the device is offline, and the rewarded format is left
  // without its handlers, as the count of 0 below shows.
  AdsWorldOptions o;
  o.online = false;
  AdsTestWorld w(o);
  w.Step(2);
  ASSERT_TRUE(w.manager->MaxInitializedOffline());
  w.SetOnline(true);
  // A load started directly (no request, no return): the ad becomes ready without handlers.
  w.manager->LoadRewardedVideo();
  w.Step(1);
  ASSERT_TRUE(w.max().IsRewardedAdReady("max-rewarded"));
  // The video is ready but nobody listens for its reward. Shown in this state, it would end
  // without a payment.
  EXPECT_EQ(w.max().Rewarded.ReceivedReward.Count(), 0u);
  // The request sets the format up before it shows, so the reward reaches the requester.
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  // The handler is there before any time has passed since the request, so it was subscribed within
  // the call. A count of 1 also rules out a double set-up.
  EXPECT_EQ(w.max().Rewarded.ReceivedReward.Count(), 1u);
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_TRUE(w.log.InOrder({"Rewarded ad received reward", "Rewarded ad dismissed", "Load Reward AppLovin"}));
}
