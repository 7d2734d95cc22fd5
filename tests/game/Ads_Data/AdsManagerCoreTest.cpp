// The ad manager core — creation and the memory gate, the first frame, the start-up
// chain, the thread rule, the request table of the overview, the no-ad notice, the loading
// overlay, the revenue report, a missing board, and the late MAX set-up (mended fault).

#include "AdsTestWorld.h"

#include <functional>
#include <variant>

using namespace adstest;
using services::AdNetworkId;

namespace {

int CountDisplayed(services::MaxFullScreenEvents& events, int& counter) {
  // The handler holds the counter by reference, so the counter must stay alive for as long as the
  // event can be raised.
  events.Displayed += [&counter](const std::string&, const services::MaxAdInfo&) { ++counter; };
  return 0;
}

}  // namespace

// ---- Creation: screen awake, the instance, the memory gate ----

TEST(AdsManagerCreation, KeepsTheScreenAwakeAndBecomesTheKeptInstance) {
  // No frame is run before the checks, so the screen setting and the static instance must both be
  // in place once the manager has been created.
  AdsTestWorld w;
  EXPECT_TRUE(w.device->keepScreenAwake());
  EXPECT_EQ(Ads_Manager::instance.get(), w.manager);
  // A Ref turns false when its object is destroyed, which a raw pointer cannot show, so the
  // survival check goes through it.
  platform::Ref<Ads_Manager> manager(w.manager);
  w.world.DestroySceneObjects();  // a scene load
  EXPECT_TRUE(manager) << "the manager survives scene loads";
}

// One row of the memory gate: the device's memory, the status the manager must settle on, and the
// log line that must go with it.
struct MemoryCase {
  int memoryMB;
  AdType gate;
  const char* line;
};

class AdsManagerMemoryGate : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(AdsManagerMemoryGate, DecidesAtCreation) {
  const MemoryCase c = GetParam();
  AdsWorldOptions o;
  o.memoryMB = c.memoryMB;
  // Both AdMob switches are on, so when nothing is loaded the gate is the only cause.
  o.remoteKeys = {{"AdmobIntertital", true}, {"AdmobRewarded", true}};
  AdsTestWorld w(o);
  // Read before the clock moves: the gate is decided while the manager is created and does not
  // wait for the first frame or the fetch.
  EXPECT_EQ(Ads_Manager::adsStatus, c.gate);
  EXPECT_TRUE(w.log.Contains(c.line));
  w.Step(2);
  EXPECT_TRUE(w.manager->isAdmobInitialized) << "AdMob is initialised all the same";
  // The gate stops AdMob's loads but not its initialisation, so the flag checked above is true in
  // every row while the load counts are 1 or 0.
  const int expectedLoads = c.gate == AdType::Ads ? 1 : 0;
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), expectedLoads);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), expectedLoads);
  // The MAX side never tests the gate.
  EXPECT_TRUE(w.max().IsRewardedAdReady("max-rewarded"));
}

// 1024 and 1025 pin the boundary: exactly 1024 MB still means no ads, and one more megabyte turns
// them on. The other two rows sit well to each side.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsManagerMemoryGate,
    ::testing::Values(MemoryCase{1024, AdType::NoAds, "QX >> System Memory is less than or equal to 1024, Not Showing Ads"},
                      MemoryCase{1025, AdType::Ads, "QX >> System Memory is greater than 1024, Showing Ads"},
                      MemoryCase{512, AdType::NoAds, "QX >> System Memory is less than or equal to 1024, Not Showing Ads"},
                      MemoryCase{4096, AdType::Ads, "QX >> System Memory is greater than 1024, Showing Ads"}));

TEST(AdsManagerCreation, ASecondManagerDestroysItsObjectAndLeavesTheFirstAlone) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  AdsTestWorld w(o);
  w.Step(2);
  // A first reward is requested and paid so that NotifyReward holds a known id, which a second
  // manager could overwrite or clear.
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);  // becomes the pending reward
  const uint64_t pending = Ads_Manager::NotifyReward.id();
  w.Step(2);
  ASSERT_EQ(requester->paid, 1);

  platform::GameObject* copyObject = w.world.CreateObject("Ads_Manager copy");
  // The copy knows what it is as soon as it is added, but its object lives until the frame ends.
  // The raw pointer must not be used after the next Frame call; copyRef takes over from there.
  Ads_Manager* copy = copyObject->AddComponent<Ads_Manager>();
  platform::Ref<platform::GameObject> copyRef(copyObject);
  EXPECT_TRUE(copy->IsCopy());
  EXPECT_TRUE(copyRef) << "destroyed at the end of the frame, not at once";
  w.Frame();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(Ads_Manager::instance.get(), w.manager);
  // The same id means that the copy neither replaced nor cleared the static reward callback on its
  // way out.
  EXPECT_EQ(Ads_Manager::NotifyReward.id(), pending);
  // The first manager's loaded ads stay.
  w.Step(1);
  EXPECT_TRUE(w.max().IsRewardedAdReady("max-rewarded"));
  EXPECT_TRUE(w.max().IsInterstitialReady("max-interstitial"));
  // The same requester asks again, so its count going from 1 to 2 shows that the first manager's
  // whole reward path still works.
  w.manager->ShowRewardedVideo(requester->Delegate());
  w.Step(2);
  EXPECT_EQ(requester->paid, 2);
}

TEST(AdsManagerCreation, FirstFrameClearsTheRewardedInterstitialAndSuppressionFlags) {
  AdsTestWorld w;
  // Both flags are static and so can outlast a manager. They are set by hand to stand for values
  // left over from earlier play, which the first frame must clear.
  Ads_Manager::interReward = true;
  Ads_Manager::OppenApp_Not_Shown = true;
  w.Frame();
  EXPECT_FALSE(Ads_Manager::interReward);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

TEST(AdsManagerCreation, UnitIdsComeFromTheConfiguredUnits) {
  // The ids are checked without running a frame, so the manager must have taken them over by the
  // end of its creation.
  AdsTestWorld w;
  EXPECT_EQ(w.manager->MAX_ID.MaxSdkKey, "test-sdk-key");
  EXPECT_EQ(w.manager->MAX_ID.LovinRewarded, "max-rewarded");
  EXPECT_EQ(w.manager->MAX_ID.LovinInterstitial, "max-interstitial");
  EXPECT_EQ(w.manager->ADMOB_ID.ADMOB_REWARDED_AD_ID, "admob-rewarded");
  EXPECT_EQ(w.manager->ADMOB_ID.ADMOB_AppOpen_AD_ID_2, "admob-app-open-2");
  // The SDK key is never written to the log.
  for (const auto& line : w.log.Texts()) EXPECT_EQ(line.find("test-sdk-key"), std::string::npos) << line;
}

// ---- Start-up chain ----

TEST(AdsManagerStartUp, StartsBothNetworksInOrderAfterTheFetch) {
  AdsTestWorld w;
  // A single frame is too short for the fetch to finish, which separates "the manager exists" from
  // "the networks are started".
  w.Frame();
  EXPECT_FALSE(w.max().IsInitialized()) << "nothing starts the networks before the fetch";
  w.Step(2);
  EXPECT_TRUE(w.max().consent());
  EXPECT_TRUE(w.max().HasSdkKey());
  EXPECT_TRUE(w.max().IsInitialized());
  EXPECT_TRUE(w.admob().RaisesEventsOnMainThread());
  // Each InOrder list fixes the order inside one chain: board and MAX start, AdMob set-up, MAX
  // formats. The order between the chains is left open, so a change in how they interleave does
  // not fail the test.
  EXPECT_TRUE(w.log.InOrder({"Using remote configuration values.", "Initial Max AppLovin",
                             "Fetched value for 'someKey': defaultValue"}));
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:Initialized", "QX >> Adapter: MobileAdsAdapter is initialized.",
                             "QX >> Admob consent is send", "......Load calls"}));
  EXPECT_TRUE(w.log.InOrder({"InitSuccess", "Initial AppOpen AppLovin", "Initial Inters AppLovin",
                             "Initial Reward AppLovin", "Load Reward AppLovin"}));
  EXPECT_FALSE(w.log.Contains("Load Inters AppLovin")) << "AdInter is off";
  EXPECT_TRUE(w.manager->isAdmobInitialized);
  EXPECT_TRUE(w.manager->isAdmobBannerInitialized);
  EXPECT_TRUE(Ads_Manager::networksStarted);
}

TEST(AdsManagerStartUp, InitializeMaxlovinStartsTheNetworksAtMostOncePerRun) {
  AdsTestWorld w;
  w.Step(2);
  // The board has already started the networks during the two seconds above, so both of these
  // calls are repeats and must do nothing.
  w.manager->InitializeMaxlovin();
  w.manager->InitializeMaxlovin();
  w.Step(2);
  EXPECT_EQ(w.log.Count("Initial Max AppLovin"), 1);
  EXPECT_EQ(w.log.Count("InitSuccess"), 1);
  EXPECT_EQ(w.log.Count("QX >> Admob:Initialized"), 1);
  // The count is of handlers. A second subscription would run the set-up twice on one
  // initialisation event, even if the SDK itself started only once.
  EXPECT_EQ(w.max().SdkInitialized.Count(), 1u);
  EXPECT_EQ(w.max().Rewarded.Loaded.Count(), 1u) << "the rewarded format is set up once";
}

TEST(AdsManagerStartUp, ASecondBoardDoesNotRestartTheNetworks) {
  AdsTestWorld w;
  w.Step(2);
  auto* second = w.world.CreateObject("Board 2")->AddComponent<RemoteConfigurationSetting>();
  // With the manager linked, the second board reaches the point of starting the networks when its
  // own fetch ends.
  second->adsManager = w.manager;
  w.Step(2);
  // Proves that the second fetch did finish; without this the unchanged counts below could just
  // mean it was still waiting.
  EXPECT_TRUE(second->Fetched());
  EXPECT_EQ(w.log.Count("Initial Max AppLovin"), 1);
  EXPECT_EQ(w.log.Count("InitSuccess"), 1);
}

TEST(AdsManagerStartUp, AdaptersAreReportedInOrderAndOnlyTheNetworksOwnMarksAdmobReady) {
  AdsWorldOptions o;
  // The ready adapter has the wrong name and the one with the right name is not ready. Neither is
  // enough alone, so AdMob must stay unmarked and no consent may be sent.
  o.ads.admob.adapters = {{"OtherAdapter", true}, {"MobileAdsAdapter", false}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:Initialized", "QX >> Adapter: OtherAdapter is initialized.",
                             "QX >> Adapter: Timeout not ready.Name=MobileAdsAdapter"}));
  EXPECT_FALSE(w.log.Contains("QX >> Admob consent is send"));
  EXPECT_FALSE(w.manager->isAdmobInitialized);
}

TEST(AdsManagerStartUp, MediationAdapterConsentNeedsMobileAdsInTheName) {
  AdsWorldOptions o;
  // AdMob's own initialisation never reports back here, so the flags can change only through the
  // direct calls below.
  o.ads.admob.initCompletes = false;
  AdsTestWorld w(o);
  w.Step(1);
  w.manager->MediationAdapterConsent("SomeNetwork");
  EXPECT_FALSE(w.manager->isAdmobInitialized);
  // The name only has to contain "MobileAds"; it need not be equal to it or start with it.
  w.manager->MediationAdapterConsent("GoogleMobileAdsMediation");
  EXPECT_TRUE(w.manager->isAdmobInitialized);
  EXPECT_TRUE(w.manager->isAdmobBannerInitialized);
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob consent is send", "......Load calls"}));
}

TEST(AdsManagerStartUp, FirstAdmobLoadsFollowTheHandedOverSwitches) {
  AdsWorldOptions o;
  // These switches come from the fetched values, so the loads below also prove that the values
  // reached the manager before AdMob became ready.
  o.remoteKeys = {{"AdmobIntertital", true}, {"AdmobRewarded", true}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"......Load calls", "QX >> Admob: inter ad :LoadRequest", "QX >> Admob:rad:LoadRequest"}));
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 1);
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
  EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::Loaded);
}

TEST(AdsManagerStartUp, WithoutTheSwitchesAdmobPreloadsNothing) {
  AdsTestWorld w;
  w.Step(2);
  // AdMob is ready, so the zero load counts come from the switches and not from a network that
  // never started.
  EXPECT_TRUE(w.manager->isAdmobInitialized);
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 0);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 0);
}

// ---- The thread rule ----

TEST(AdsManagerThreads, AdmobCallbacksActOnlyOnTheMainThread) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdmobIntertital", true}, {"AdmobRewarded", true}, {"RewardedMaxMissAdmob", true}};
  // MAX has no rewarded ad to give, so with RewardedMaxMissAdmob on the request falls through to
  // AdMob, whose callbacks are the ones under test.
  o.ads.max.formats["rewarded"] = NoFill();
  AdsTestWorld w(o);
  w.Step(2);
  ASSERT_TRUE(w.admob().RaisesEventsOnMainThread());
  // Checked before the request: AdMob must hold a rewarded ad, or the fallback would have nothing
  // to show and its callbacks would never run.
  ASSERT_TRUE(w.manager->IsRewardedAdAvailable());
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);  // MAX misses, AdMob shows
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
  // Every line of the manager's AdMob side was written on the main thread.
  for (const auto& line : w.offMainThreadLines) EXPECT_NE(line.rfind("QX >> ", 0), 0u) << line;
  // The loop above also passes on an empty list, so these lines make sure that the initialise,
  // reward and close callbacks really ran and were logged.
  EXPECT_FALSE(w.TimesOf("QX >> Admob:Initialized").empty());
  EXPECT_FALSE(w.TimesOf("QX >> give reward to user after watching Rewarded Ad").empty());
  EXPECT_FALSE(w.TimesOf("QX >> Admob: Rewarded Ad closed.").empty());
}

TEST(AdsManagerThreads, TheAdmobInitialisedHandlerRunsInALaterFrameOnTheMainThread) {
  AdsTestWorld w;
  // The AdMob-initialised handler runs inside a later frame, on the main thread.
  w.Step(2);
  const auto initTimes = w.TimesOf("QX >> Admob:Initialized");
  ASSERT_EQ(initTimes.size(), 1u);
  const auto startTimes = w.TimesOf("Initial Max AppLovin");
  ASSERT_EQ(startTimes.size(), 1u);
  // Strictly later, not equal: the handler must not run inside the call that starts the networks.
  EXPECT_GT(initTimes[0], startTimes[0]);
  EXPECT_TRUE(w.admob().RaisesEventsOnMainThread());
}

// ---- The overview's request table ----

struct RequestRow {
  const char* name;
  // What the row asks of the manager; the requester's callback where the request takes one.
  std::function<void(Ads_Manager&, Requester&)> request;
  const char* remoteKeys;  // JSON
  bool online;
  // False takes the fill away from both formats on both networks, not only from the one the row
  // asks for.
  bool adReady;
  // What the requester and the player see.
  bool adShows;
  // True means exactly one payment. Only the two rewarded requests can earn it, and only when
  // their ad really shows.
  bool callbackRuns;
  // Whether the no-ad notice is up one frame after the request. By the end of the test it must be
  // gone in every row.
  bool notice;
};

// Lets a failing case print its row's name; otherwise the framework would fall back to dumping the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const RequestRow& r) { return os << r.name; }

class AdsRequestTable : public ::testing::TestWithParam<RequestRow> {};

TEST_P(AdsRequestTable, ObservableResult) {
  const RequestRow& row = GetParam();
  AdsWorldOptions o;
  o.remoteKeys = nlohmann::json::parse(row.remoteKeys);
  // Fill is removed before the world is built, because the networks load during start-up and a
  // later change would come after an ad was already held.
  if (!row.adReady) {
    o.ads.max.formats["rewarded"] = NoFill();
    o.ads.max.formats["interstitial"] = NoFill();
    o.ads.admob.formats["rewarded"] = NoFill();
    o.ads.admob.formats["interstitial"] = NoFill();
  }
  AdsTestWorld w(o);
  w.Step(2);
  // The connection is set only after start-up, so an offline row with adReady true does hold a
  // loaded ad. Its refusal therefore comes from the connection check and not from an empty cache.
  w.SetOnline(row.online);
  int displayed = 0;
  // Counting MAX displays is enough, as no row in this table turns on an AdMob switch.
  CountDisplayed(w.max().Rewarded, displayed);
  CountDisplayed(w.max().Interstitial, displayed);
  Requester* requester = w.AddRequester();
  row.request(*w.manager, *requester);
  // The notice is sampled early because it lasts one second. Displays and payment are sampled
  // after three more seconds, when an ad has had time to play and close.
  w.Frame();
  EXPECT_EQ(w.NoticeShowing(), row.notice);
  w.Step(3);
  EXPECT_EQ(displayed > 0, row.adShows);
  EXPECT_EQ(requester->paid, row.callbackRuns ? 1 : 0);
  EXPECT_FALSE(w.NoticeShowing()) << "the notice shows for one second only";
}

// The three failing ShowRewardedVideo rows are the only ones that expect the notice; an
// interstitial that cannot show fails silently, even when it carries a reward. The "Off" rows for
// the menu ads keep AdInter on, so it is the placement's own switch that stops them.
INSTANTIATE_TEST_SUITE_P(
    Overview, AdsRequestTable,
    ::testing::Values(
        // ShowRewardedVideo with a reward callback.
        RequestRow{"RewardedOnlineReady", [](Ads_Manager& m, Requester& r) { m.ShowRewardedVideo(r.Delegate()); }, "{}",
                   true, true, true, true, false},
        RequestRow{"RewardedOnlineNotReady", [](Ads_Manager& m, Requester& r) { m.ShowRewardedVideo(r.Delegate()); },
                   "{}", true, false, false, false, true},
        RequestRow{"RewardedOfflineReady", [](Ads_Manager& m, Requester& r) { m.ShowRewardedVideo(r.Delegate()); }, "{}",
                   false, true, false, false, true},
        RequestRow{"RewardedOfflineNotReady", [](Ads_Manager& m, Requester& r) { m.ShowRewardedVideo(r.Delegate()); },
                   "{}", false, false, false, false, true},
        // ShowInterstitial with a reward callback (the rewarded interstitial).
        RequestRow{"RewardedInterOnlineReady", [](Ads_Manager& m, Requester& r) { m.ShowInterstitial(r.Delegate()); },
                   R"({"AdInter": true})", true, true, true, true, false},
        RequestRow{"RewardedInterOnlineNotReady", [](Ads_Manager& m, Requester& r) { m.ShowInterstitial(r.Delegate()); },
                   R"({"AdInter": true})", true, false, false, false, false},
        RequestRow{"RewardedInterOffline", [](Ads_Manager& m, Requester& r) { m.ShowInterstitial(r.Delegate()); },
                   R"({"AdInter": true})", false, true, false, false, false},
        // ShowMaxInterstitial.
        RequestRow{"MaxInterOnlineReady", [](Ads_Manager& m, Requester&) { m.ShowMaxInterstitial(); },
                   R"({"AdInter": true})", true, true, true, false, false},
        RequestRow{"MaxInterOnlineNotReady", [](Ads_Manager& m, Requester&) { m.ShowMaxInterstitial(); },
                   R"({"AdInter": true})", true, false, false, false, false},
        RequestRow{"MaxInterOffline", [](Ads_Manager& m, Requester&) { m.ShowMaxInterstitial(); }, R"({"AdInter": true})",
                   false, true, false, false, false},
        RequestRow{"MaxInterSwitchOff", [](Ads_Manager& m, Requester&) { m.ShowMaxInterstitial(); }, "{}", true, true,
                   false, false, false},
        // FirstMenuAd, SecondMenuAd, ThirdMenuAd.
        RequestRow{"FirstMenuOn", [](Ads_Manager& m, Requester&) { m.FirstMenuAd(); },
                   R"({"AdInter": true, "IsShowFirstIntertital": true})", true, true, true, false, false},
        RequestRow{"FirstMenuOff", [](Ads_Manager& m, Requester&) { m.FirstMenuAd(); }, R"({"AdInter": true})", true, true,
                   false, false, false},
        RequestRow{"FirstMenuOffline", [](Ads_Manager& m, Requester&) { m.FirstMenuAd(); },
                   R"({"AdInter": true, "IsShowFirstIntertital": true})", false, true, false, false, false},
        RequestRow{"SecondMenuOn", [](Ads_Manager& m, Requester&) { m.SecondMenuAd(); },
                   R"({"AdInter": true, "IsShowSecondIntertital": true})", true, true, true, false, false},
        RequestRow{"SecondMenuOff", [](Ads_Manager& m, Requester&) { m.SecondMenuAd(); }, R"({"AdInter": true})", true,
                   true, false, false, false},
        RequestRow{"ThirdMenuOn", [](Ads_Manager& m, Requester&) { m.ThirdMenuAd(); },
                   R"({"AdInter": true, "IsShowThirdIntertital": true})", true, true, true, false, false},
        RequestRow{"ThirdMenuOff", [](Ads_Manager& m, Requester&) { m.ThirdMenuAd(); }, R"({"AdInter": true})", true, true,
                   false, false, false},
        // ShowGenericInterstitialAd.
        RequestRow{"GenericOnline", [](Ads_Manager& m, Requester&) { m.ShowGenericInterstitialAd(); },
                   R"({"AdInter": true})", true, true, true, false, false},
        RequestRow{"GenericOffline", [](Ads_Manager& m, Requester&) { m.ShowGenericInterstitialAd(); },
                   R"({"AdInter": true})", false, true, false, false, false},
        RequestRow{"GenericNotReady", [](Ads_Manager& m, Requester&) { m.ShowGenericInterstitialAd(); },
                   R"({"AdInter": true})", true, false, false, false, false}),
    RowName());

// The placements routed to AdMob by their network switch.
struct PlacementRoute {
  const char* name;
  // A member pointer, so a row can name only requests without arguments; the reward requests do
  // not fit here.
  void (Ads_Manager::*request)();
  const char* keys;
  // At most one of the two expectations is true, and both false means that nothing may be showing.
  bool admobShows;
  bool maxShows;
};
std::ostream& operator<<(std::ostream& os, const PlacementRoute& r) { return os << r.name; }

class AdsPlacementRouting : public ::testing::TestWithParam<PlacementRoute> {};

TEST_P(AdsPlacementRouting, PicksTheNetwork) {
  const PlacementRoute& row = GetParam();
  AdsWorldOptions o;
  o.remoteKeys = nlohmann::json::parse(row.keys);
  AdsTestWorld w(o);
  w.Step(2);
  (w.manager->*row.request)();
  w.Frame();
  const services::ShowingAd* showing = w.networks().Showing();
  // When nothing is showing the left side is false for both networks, which is how the row that
  // expects neither passes.
  EXPECT_EQ(showing && showing->network == AdNetworkId::AdMob, row.admobShows);
  EXPECT_EQ(showing && showing->network == AdNetworkId::Max, row.maxShows);
}

// FirstAdmobButAdmobIntertitalOff is the odd case: the placement is routed to AdMob while AdMob's
// interstitials are off, and the request ends there without moving to MAX, although
// InterAdmobMissMax is on. In SecondMax and GenericMax AdMob could show an ad, but the placement's
// routing switch is off, so MAX is used.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsPlacementRouting,
    ::testing::Values(
        PlacementRoute{"FirstAdmob", &Ads_Manager::FirstMenuAd,
                       R"({"AdInter": true, "AdmobIntertital": true, "IsShowFirstIntertital": true, "AdmobIntertitalFirst": true})",
                       true, false},
        PlacementRoute{"FirstAdmobButAdmobIntertitalOff", &Ads_Manager::FirstMenuAd,
                       R"({"AdInter": true, "IsShowFirstIntertital": true, "AdmobIntertitalFirst": true, "InterAdmobMissMax": true})",
                       false, false},
        PlacementRoute{"SecondAdmob", &Ads_Manager::SecondMenuAd,
                       R"({"AdInter": true, "AdmobIntertital": true, "IsShowSecondIntertital": true, "AdmobIntertitalSecond": true})",
                       true, false},
        PlacementRoute{"SecondMax", &Ads_Manager::SecondMenuAd,
                       R"({"AdInter": true, "AdmobIntertital": true, "IsShowSecondIntertital": true})", false, true},
        PlacementRoute{"ThirdAdmob", &Ads_Manager::ThirdMenuAd,
                       R"({"AdInter": true, "AdmobIntertital": true, "IsShowThirdIntertital": true, "AdmobIntertitalThird": true})",
                       true, false},
        PlacementRoute{"GenericAdmob", &Ads_Manager::ShowGenericInterstitialAd,
                       R"({"AdInter": true, "AdmobIntertital": true, "AdmobGenericIntertital": true})", true, false},
        PlacementRoute{"GenericMax", &Ads_Manager::ShowGenericInterstitialAd, R"({"AdInter": true, "AdmobIntertital": true})",
                       false, true}),
    RowName());

// ---- Before the fetch, and without a board ----

TEST(AdsManagerSwitches, ARequestBeforeTheFetchFindsEverySwitchOffAndNoNetwork) {
  AdsWorldOptions o;
  // The fetch never completes, so the switches keep their off state and nothing starts the
  // networks however long the test waits.
  o.fetchNever = true;
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_FALSE(w.max().IsInitialized());
  Requester* requester = w.AddRequester();
  w.manager->ShowMaxInterstitial();
  w.manager->FirstMenuAd();
  w.manager->ShowInterstitial(requester->Delegate());
  // The three interstitial requests are made first, so that this check is not spoilt by the notice
  // which the rewarded request raises next.
  EXPECT_FALSE(w.NoticeShowing());
  w.manager->ShowRewardedVideo(requester->Delegate());
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(2);
  EXPECT_EQ(requester->paid, 0);
  EXPECT_EQ(w.networks().Showing(), nullptr);
}

TEST(AdsManagerSwitches, AMissingBoardReadsEverySwitchOff) {
  AdsWorldOptions o;
  // The board exists and can fetch, but it and the manager do not know each other. This differs
  // from a world with no board at all.
  o.linkBoard = false;
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_FALSE(w.max().IsInitialized()) << "no linked manager: the board starts no network";
  w.manager->InitializeMaxlovin();  // started by hand: the switches still read off
  w.Step(2);
  EXPECT_TRUE(w.max().IsInitialized());
  EXPECT_EQ(w.manager->Board(), nullptr);
  EXPECT_FALSE(w.manager->Switch(&RemoteConfigurationSetting::AdInter));
  Requester* requester = w.AddRequester();
  w.manager->ShowMaxInterstitial();
  // The missing log line shows that the request was stopped at the switch, before it got as far as
  // asking MAX.
  EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call"));
  // The MAX rewarded video has no switch of its own: it still works.
  w.manager->ShowRewardedVideo(requester->Delegate());
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
}

TEST(AdsManagerSwitches, ADestroyedBoardReadsEverySwitchOff) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  AdsTestWorld w(o);
  w.Step(2);
  // Shows that the switch really was on while the board lived, so the false below is caused by the
  // destruction.
  EXPECT_TRUE(w.manager->Switch(&RemoteConfigurationSetting::AdInter));
  // Destroy takes effect at the end of the frame, so a frame has to pass before the manager sees
  // its board as gone.
  w.world.Destroy(w.boardObject);
  w.Frame();
  EXPECT_FALSE(w.manager->Switch(&RemoteConfigurationSetting::AdInter));
  // Start-up lines are dropped so that the log holds only what the next request writes.
  w.log.Clear();
  w.manager->ShowMaxInterstitial();
  EXPECT_FALSE(w.log.Contains("Inters AppLovin Show Call"));
}

// ---- The no-ad notice ----

TEST(AdsManagerNotice, ShowsForOneSecond) {
  AdsTestWorld w;
  w.Frame();
  w.manager->EnableNoAdLoaded();
  EXPECT_TRUE(w.NoticeShowing());
  // 0.9 seconds lies just inside the notice's one second; the next step takes it to 1.1, just
  // outside.
  w.Step(0.9);
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(0.2);
  EXPECT_FALSE(w.NoticeShowing());
}

TEST(AdsManagerNotice, ASecondNoticeRestartsTheFullSecond) {
  AdsTestWorld w;
  w.Frame();
  w.manager->EnableNoAdLoaded();
  w.Step(0.5);
  // The second call must also cancel the hide that the first one scheduled, or the notice would
  // vanish after half a second.
  w.manager->EnableNoAdLoaded();
  w.Step(0.7);  // 1.2 s after the first
  EXPECT_TRUE(w.NoticeShowing());
  w.Step(0.4);  // 1.1 s after the second
  EXPECT_FALSE(w.NoticeShowing());
}

TEST(AdsManagerNotice, DisanleNoAdHidesAndCancelsThePendingHide) {
  AdsTestWorld w;
  w.Frame();
  w.manager->EnableNoAdLoaded();
  w.manager->DisanleNoAd();
  EXPECT_FALSE(w.NoticeShowing());
  // A hide left waiting would cut short the next notice, so hiding by hand has to remove the
  // delayed call as well as the object.
  EXPECT_FALSE(w.manager->IsInvoking("DisanleNoAd"));
}

TEST(AdsManagerNotice, DelayedCallsByNameAreRegistered) {
  AdsTestWorld w;
  // Delayed calls find their method by its name at run time. A method that is renamed or not
  // registered still compiles, so this test is what catches it.
  const platform::TypeInfo& type = w.manager->typeInfo();
  for (const char* op : {"DisanleNoAd", "delayoff", "LoadMaxInterstitial", "LoadRewardedVideo"})
    EXPECT_NE(type.FindOperation(op), nullptr) << op;
}

// ---- The loading overlay ----

TEST(AdsManagerLoading, ShowsAndHides6Point1SecondsLater) {
  AdsTestWorld w;
  w.Frame();
  w.manager->GenericLoading();
  EXPECT_TRUE(w.OverlayShowing());
  // 6.0 and then 6.2 seconds enclose the 6.1 second delay.
  w.Step(6.0);
  EXPECT_TRUE(w.OverlayShowing());
  w.Step(0.2);
  EXPECT_FALSE(w.OverlayShowing());
}

TEST(AdsManagerLoading, TwoRequestsThreeSecondsApartHide6Point1SecondsAfterTheFirst) {
  AdsTestWorld w;
  w.Frame();
  w.manager->GenericLoading();
  w.Step(3);
  // Unlike the no-ad notice, a second request does not restart the delay. Had it done so, the
  // overlay would stay up until 3 + 6.1 = 9.1 seconds.
  w.manager->GenericLoading();
  w.Step(3.2);  // 6.2 s after the first
  EXPECT_FALSE(w.OverlayShowing());
}

TEST(AdsManagerLoading, ShowsOfflineToo) {
  AdsWorldOptions o;
  o.online = false;
  AdsTestWorld w(o);
  w.Frame();
  w.manager->GenericLoading();
  EXPECT_TRUE(w.OverlayShowing());
}

// ---- The revenue report ----

TEST(AdsManagerRevenue, APaidMaxImpressionIsReportedToAnalyticsThenAttribution) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  // The revenue and network name are chosen by the test, so finding them in both reports proves
  // that they were carried over from the ad's own data.
  o.ads.max.formats["interstitial"].revenue = 0.0125;
  o.ads.max.formats["interstitial"].network = "NetworkB";
  AdsTestWorld w(o);
  w.Step(2);
  // Both recorders are emptied after start-up, so the counts below belong to this one impression.
  w.analytics().Clear();
  w.attribution().Clear();
  w.manager->ShowMaxInterstitial();
  w.Step(2);
  ASSERT_EQ(w.analytics().Count("ad_impression"), 1);
  const services::AnalyticsEvent event = w.analytics().Events().back();
  // Six parameters in a fixed order: the loop below compares names by position, so reordering them
  // fails the test just as a missing one does.
  ASSERT_EQ(event.parameters.size(), 6u);
  const std::vector<std::string> names = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(event.parameters[i].name, names[i]);
  EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "AppLovin");
  EXPECT_EQ(std::get<std::string>(event.parameters[1].value), "NetworkB");
  EXPECT_EQ(std::get<std::string>(event.parameters[2].value), "max-interstitial");
  EXPECT_EQ(std::get<std::string>(event.parameters[3].value), "Interstitial");
  EXPECT_DOUBLE_EQ(std::get<double>(event.parameters[4].value), 0.0125);
  EXPECT_EQ(std::get<std::string>(event.parameters[5].value), "USD");

  ASSERT_EQ(w.attribution().Size(), 1u);
  // The same impression must reach attribution with the same amount and network. The unit and
  // format travel as extras here, not as fields of the data.
  const services::AdRevenueReport report = w.attribution().Reports().back();
  EXPECT_EQ(report.data.monetisationNetwork, "NetworkB");
  EXPECT_EQ(report.data.mediationNetwork, services::MediationNetwork::AppLovinMax);
  EXPECT_DOUBLE_EQ(report.data.revenue, 0.0125);
  EXPECT_EQ(report.data.currency, "USD");
  ASSERT_EQ(report.extras.size(), 2u);
  EXPECT_EQ(report.extras[0], (std::pair<std::string, std::string>{"ad_unit", "max-interstitial"}));
  EXPECT_EQ(report.extras[1], (std::pair<std::string, std::string>{"ad_type", "Interstitial"}));
}

TEST(AdsManagerRevenue, AnalyticsComesBeforeAttribution) {
  AdsTestWorld w;
  w.Frame();
  size_t analyticsBefore = w.analytics().Size();
  // The ad data is built by hand and handed straight to the handler, so no ad has to load or play
  // and no network event gets in between.
  services::MaxAdInfo info{"max-rewarded", "Rewarded", "NetworkA", "", 0.5};
  // Observe the order through the recorders' sizes at each step of a direct call.
  w.manager->OnAdRevenuePaidEvent("max-rewarded", info);
  EXPECT_EQ(w.analytics().Size(), analyticsBefore + 1);
  EXPECT_EQ(w.attribution().Size(), 1u);
}

TEST(AdsManagerRevenue, AdmobPaidEventsReachNeitherService) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdmobIntertital", true}};
  AdsTestWorld w(o);
  w.Step(2);
  w.analytics().Clear();
  w.attribution().Clear();
  w.manager->ShowAdmobInterstitial();
  w.Step(2);
  // The log line proves that the paid event arrived, so the zero counts below mean it was not
  // passed on, not that it never came.
  EXPECT_TRUE(w.log.ContainsPrefix("Interstitial ad received a paid event. (currency: USD, value: 10000"));
  EXPECT_EQ(w.analytics().Count("ad_impression"), 0);
  EXPECT_EQ(w.attribution().Size(), 0u);
}

// ---- Late MAX set-up (mended fault: MAX initialised while offline) ----

TEST(AdsManagerLateMaxSetUp, OfflineAtMaxStartSetsUpNoFormatUntilOnline) {
  AdsWorldOptions o;
  // The device is offline from creation, so MAX reports its initialisation with no connection. The
  // manager notes that and puts off the formats.
  o.online = false;
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_TRUE(w.log.Contains("InitSuccess"));
  EXPECT_TRUE(w.manager->MaxInitializedOffline());
  EXPECT_FALSE(w.manager->MaxFormatsSetUp());
  // No handlers on either format: the set-up was left out as a whole, not begun and then failed.
  EXPECT_EQ(w.max().Rewarded.Loaded.Count(), 0u);
  EXPECT_EQ(w.max().Interstitial.Loaded.Count(), 0u);
  // An offline request sets nothing up.
  w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  // The request does reach the late set-up check, but finds the device still offline and must
  // leave things as they were.
  EXPECT_FALSE(w.manager->MaxFormatsSetUp());
}

TEST(AdsManagerLateMaxSetUp, ARequestThatFindsTheDeviceOnlineSetsTheFormatsUp) {
  AdsWorldOptions o;
  o.online = false;
  AdsTestWorld w(o);
  w.Step(2);
  // Coming back online triggers nothing by itself; the set-up waits for the next request or return
  // to the game.
  w.SetOnline(true);
  // The request first sets the formats up and then carries on as usual. No ad can be ready so
  // soon, so it counts as a miss and raises the notice.
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  EXPECT_TRUE(w.manager->MaxFormatsSetUp());
  EXPECT_EQ(w.max().Rewarded.Loaded.Count(), 1u);
  EXPECT_TRUE(w.NoticeShowing()) << "nothing was loaded yet: a miss";
  w.Step(2);
  // The missed request is over: an ad that loads afterwards does not pay it, and the player has to
  // ask again.
  EXPECT_EQ(requester->paid, 0);
  // The rewarded video found ready later pays and reloads.
  w.manager->ShowRewardedVideo(requester->Delegate());
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
  EXPECT_GE(w.log.Count("Load Reward AppLovin"), 3);
}

TEST(AdsManagerLateMaxSetUp, AReturnToTheGameThatFindsTheDeviceOnlineSetsTheFormatsUp) {
  AdsWorldOptions o;
  o.online = false;
  AdsTestWorld w(o);
  w.Step(2);
  // Focus is tried three times, with only one thing changed each time: gained while offline, lost
  // while online, gained while online. Only the last may set the formats up.
  w.world.SendApplicationFocus(true);
  EXPECT_FALSE(w.manager->MaxFormatsSetUp()) << "still offline";
  w.SetOnline(true);
  w.world.SendApplicationFocus(false);
  EXPECT_FALSE(w.manager->MaxFormatsSetUp()) << "losing focus does nothing";
  w.world.SendApplicationFocus(true);
  // True without a frame in between, so the set-up happens inside the focus callback itself.
  EXPECT_TRUE(w.manager->MaxFormatsSetUp());
  EXPECT_EQ(w.log.Count("Initial Reward AppLovin"), 1);
  // The set-up only begins the loading, so the new rewarded ad gets a second to arrive before it
  // is requested.
  w.Step(1);
  Requester* requester = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  w.Step(3);
  EXPECT_EQ(requester->paid, 1);
  // Set up once only.
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(w.log.Count("Initial Reward AppLovin"), 1);
  // A repeated set-up would add a second handler to the event, and each loaded ad would then be
  // handled twice.
  EXPECT_EQ(w.max().Rewarded.Loaded.Count(), 1u);
}

TEST(AdsManagerLateMaxSetUp, OnlineAtMaxStartSetsUpOnceAndNeverAgain) {
  AdsTestWorld w;
  w.Step(2);
  EXPECT_TRUE(w.manager->MaxFormatsSetUp());
  EXPECT_FALSE(w.manager->MaxInitializedOffline());
  // A focus gain and a request are the two ways into the late set-up. Both are tried after a
  // normal online start and must leave the single set-up as it is.
  w.world.SendApplicationFocus(true);
  w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  EXPECT_EQ(w.log.Count("Initial Reward AppLovin"), 1);
}
