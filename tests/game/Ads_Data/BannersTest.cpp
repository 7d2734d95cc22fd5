/*
 * Runs the ad manager's banner and medium rectangle code against simulated MAX and AdMob networks
 * and checks three things: the manager's log lines, the simulator's view state and the manager's
 * flags. A typical test picks the network with remote keys, lets StartUp run the fetch, network
 * start and first loads, then makes requests through the manager. Much of the bookkeeping is
 * static in Ads_Manager and is reset when an AdsTestWorld is built or destroyed, so loops build a
 * new world for each pass and no two worlds may overlap. The last tests drive the same manager
 * through the components that show ads when their object appears.
 */
#include "AdsTestWorld.h"

#include "game/Ads_Data/BannerAdz.h"
#include "game/Ads_Data/ShowMediumRectangle.h"

#include <optional>

namespace adstest {
namespace {

using services::MaxAdViewPosition;
using services::MaxViewFormat;

// Gives null when the simulator has no view for the unit, which is how tests tell a banner that
// was never created from one that is merely hidden. Assert it before dereferencing wherever
// creation is in question.
const services::MaxViewState* MaxBanner(AdsTestWorld& w, const char* unit = "max-banner-1") {
  return w.max().View(MaxViewFormat::Banner, unit);
}
const services::MaxViewState* MaxMRec(AdsTestWorld& w) { return w.max().View(MaxViewFormat::MRec, "max-mrec"); }

// Returns a copy of the first view with this unit id, or nullopt if there is none. The copy
// doesn't follow later changes, so tests call this again after each show, hide or move.
std::optional<services::AdMobBannerState> AdmobView(AdsTestWorld& w, const std::string& unit) {
  for (const auto& b : w.admob().Banners())
    if (b.unit == unit) return b;
  return std::nullopt;
}

// The "(unset)" fallback keeps a parameter that was never sent apart from one sent as "false", so
// a check for "false" proves that the manager set it.
std::string Extra(const services::MaxViewState& view, const std::string& key) {
  for (const auto& [k, v] : view.extraParameters)
    if (k == key) return v;
  return "(unset)";
}

// ---- AppLovin MAX ----

TEST(BannersMax, BannerOneIsCreatedHiddenAndShownByTheNextRequestOnceLoaded) {
  services::AdNetworkSettings networks = servicestest::QuickSettings();
  // The load must outlast StartUp. Start-up covers 1.5 s, and 0.2 s of network start plus 2 s of
  // loading ends no earlier than 2.2 s, so the banner exists but is still unloaded at the first
  // request.
  networks.max.formats["banner"].loadSeconds = 2;
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}},
                  .ads = networks,
                  .configure = [](Ads_Manager& a) { a._BannerPosition = MaxAdViewPosition::BottomCenter; }});
  w.StartUp();  // the networks start; the banner is created and loading
  ASSERT_TRUE(w.log.Contains("Initialized Banner"));
  const services::MaxViewState* view = MaxBanner(w);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->position, MaxAdViewPosition::BottomCenter);
  EXPECT_EQ(Extra(*view, "adaptive_banner"), "false");
  EXPECT_FLOAT_EQ(view->width, 300);
  w.manager->ShowSmallBanner();  // before its first loaded event: nothing to show
  EXPECT_FALSE(MaxBanner(w)->visible);
  EXPECT_EQ(w.log.Count("Show Banner"), 0);

  // Brings the total to 3.5 s, past the end of the slow load.
  w.Step(2);
  EXPECT_TRUE(w.log.Contains("Banner ad loaded"));
  // The loaded event sets this flag while the view is still hidden: it says that an ad is ready to
  // show, not that one is on screen.
  EXPECT_TRUE(w.manager->isBannerShowing);
  EXPECT_FALSE(MaxBanner(w)->visible);  // isShowBanner off
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(MaxBanner(w)->visible);
  EXPECT_EQ(w.log.Count("Show Banner"), 1);
}

// The counterpart of the test above: with the flag on, the loaded event itself makes the view
// visible and no request is needed.
TEST(BannersMax, WithIsShowBannerTheLoadedEventShowsIt) {
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}}, .configure = [](Ads_Manager& a) { a.isShowBanner = true; }});
  w.StartUp();
  EXPECT_TRUE(w.log.InOrder({"Banner ad loaded", "Show Banner"}));
  EXPECT_TRUE(MaxBanner(w)->visible);
}

TEST(BannersMax, AdaptiveBannerOneIsBlackWithoutWidthAndBannerTwoNeverExists) {
  // Both the AdBanner2 key and the double banner flag are on, so only the adaptive switch can
  // account for banner 2 being absent.
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}, {"AdBanner2", true}, {"AdBannerAdaptive", true}},
                  .configure = [](Ads_Manager& a) { a.isDoubleBannerBanner = true; }});
  w.StartUp();
  const services::MaxViewState* view = MaxBanner(w);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Extra(*view, "adaptive_banner"), "true");
  EXPECT_EQ(view->background, platform::Color::Black());
  EXPECT_FLOAT_EQ(view->width, 0);
  EXPECT_EQ(MaxBanner(w, "max-banner-2"), nullptr);
  EXPECT_FALSE(w.log.Contains("Initialized Banner2"));

  w.manager->ShowSmallBanner();
  EXPECT_EQ(w.log.Count("Show Banner2"), 0);
  // While the banner is adaptive, a move request leaves no log line and the view stays at
  // TopCenter.
  w.manager->ResetMaxBannerPos(MaxAdViewPosition::Centered);
  EXPECT_FALSE(w.log.Contains("Show Banner on New Position"));
  EXPECT_EQ(MaxBanner(w)->position, MaxAdViewPosition::TopCenter);
}

// Both banner units raise their events through the same MAX Banner group, so the manager has to
// compare unit ids. Without that, one banner's failure would clear the other's flag.
TEST(BannersMax, EachBannerFollowsOnlyItsOwnUnitsEvents) {
  services::AdNetworkSettings networks = servicestest::QuickSettings();
  // Banner 2 fails during start-up while banner 1 fills, which gives the two flags different
  // values from the outset.
  networks.max.formats["banner2"].fill.kind = services::FillRule::Kind::Never;
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}, {"AdBanner2", true}},
                  .ads = networks,
                  .configure =
                      [](Ads_Manager& a) {
                        a.isDoubleBannerBanner = true;
                        a._BannerPosition2 = MaxAdViewPosition::BottomRight;
                      }});
  w.StartUp();
  EXPECT_TRUE(w.log.Contains("Initialized Banner2"));
  ASSERT_NE(MaxBanner(w, "max-banner-2"), nullptr);
  EXPECT_EQ(MaxBanner(w, "max-banner-2")->position, MaxAdViewPosition::BottomRight);
  EXPECT_TRUE(w.log.Contains("Banner ad failed to load with error code: NoFill"));
  EXPECT_TRUE(w.manager->isBannerShowing);
  EXPECT_FALSE(w.manager->isBanner2Showing);

  // A late failure of banner 1 leaves banner 2's flag alone, and the other way round.
  w.max().Banner.LoadFailed.Raise("max-banner-1", services::MaxErrorInfo{services::MaxErrorCode::NetworkError, ""});
  EXPECT_FALSE(w.manager->isBannerShowing);
  // Raised by hand, since the unit's fill rule would never produce it. The manager goes by the
  // event alone, so its flag for banner 2 turns on while banner 1's stays off.
  w.max().Banner.Loaded.Raise("max-banner-2", services::MaxAdInfo{});
  EXPECT_TRUE(w.manager->isBanner2Showing);
  EXPECT_FALSE(w.manager->isBannerShowing);
  EXPECT_TRUE(w.log.Contains("Banner ad failed to load with error code: NetworkError"));

  // Only the banner with a loaded ad shows.
  w.manager->ShowSmallBanner();
  EXPECT_FALSE(MaxBanner(w)->visible);
  EXPECT_EQ(w.log.Count("Show Banner2"), 1);
  w.manager->ResetMaxBanner2Pos(MaxAdViewPosition::TopLeft);
  EXPECT_EQ(MaxBanner(w, "max-banner-2")->position, MaxAdViewPosition::TopLeft);
  EXPECT_TRUE(w.log.Contains("Show Banner2 on New Position"));
}

TEST(BannersMax, ClicksSuppressTheNextReturnAndEveryPaidViewIsReported) {
  services::AdNetworkSettings networks = servicestest::QuickSettings();
  // Only banner 2's shows end in a click, so the single click line expected below can't come from
  // banner 1.
  networks.max.formats["banner2"].outcome = services::ShowOutcome::Click;
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}, {"AdBanner2", true}, {"AdMrec", true}},
                  .ads = networks,
                  .configure =
                      [](Ads_Manager& a) {
                        a.isShowBanner = true;
                        a.isDoubleBannerBanner = true;
                      }});
  w.StartUp();
  // Both banners on screen paid once each, through banner 1's revenue subscription.
  EXPECT_EQ(w.svc->analyticsRecorder().Count("ad_impression"), 2);
  // Gives the click time to arrive after the banners have come on screen.
  w.Step(1.5);
  EXPECT_EQ(w.log.Count("Banner ad clicked"), 1);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

  // Cleared so that the medium rectangle's click has to set it again; otherwise the check at the
  // end would pass on the banner's click.
  Ads_Manager::OppenApp_Not_Shown = false;
  w.manager->ShowMediumBanner();
  // The paid event follows the show by a frame or so; the third impression is the medium
  // rectangle's, on top of the two from the banners.
  w.Frames(2);
  EXPECT_EQ(w.svc->analyticsRecorder().Count("ad_impression"), 3);
  // Raised by hand because this format keeps the default outcome, which isn't set to a click here.
  w.max().MRec.Clicked.Raise("max-mrec", services::MaxAdInfo{});
  EXPECT_TRUE(w.log.Contains("MRec ad clicked"));
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

// Each show applies the configured position again, so a view moved in the meantime goes back to
// its place.
TEST(BannersMax, EveryMediumRectangleShowHidesMovesAndShowsIt) {
  AdsTestWorld w({.remoteKeys = {{"AdMrec", true}},
                  .configure = [](Ads_Manager& a) { a._MRecPosition = MaxAdViewPosition::CenterRight; }});
  w.StartUp();
  EXPECT_TRUE(w.log.InOrder({"Initial MRec AppLovin", "MRec ad loaded"}));
  ASSERT_NE(MaxMRec(w), nullptr);
  EXPECT_FALSE(MaxMRec(w)->visible);  // no show on load

  // The view starts at CenterRight. Moving it to TopLeft first makes the position check below
  // meaningful, because only the show can bring it back.
  w.max().UpdateMRecPosition("max-mrec", MaxAdViewPosition::TopLeft);  // moved by someone else
  w.manager->ShowMediumBanner();
  EXPECT_TRUE(w.log.InOrder({"Show MRec AppLovin", "Show MRec on New Position"}));
  EXPECT_TRUE(MaxMRec(w)->visible);
  EXPECT_EQ(MaxMRec(w)->position, MaxAdViewPosition::CenterRight);

  w.SetOnline(false);
  w.manager->ShowMediumBanner();  // offline: nothing
  // Still one, from the online show: the offline request stops before it writes its line.
  EXPECT_EQ(w.log.Count("Show MRec AppLovin"), 1);
  w.manager->HideMediumBanner();  // offline: still hides
  EXPECT_TRUE(w.log.Contains("Hide MRec AppLovin"));
  EXPECT_FALSE(MaxMRec(w)->visible);
}

TEST(BannersMax, MissingSwitchBoardMeansNoViewAdAtAll) {
  AdsTestWorld w({.withBoard = false});
  // Called directly because there is no board to fetch the keys and start the networks. Even with
  // MAX started, no switches means that no views are created, not just that they stay hidden.
  w.manager->InitializeMaxlovin();
  w.StartUp();
  w.manager->ShowSmallBanner();
  w.manager->ShowMediumBanner();
  EXPECT_TRUE(w.max().Views().empty());
  EXPECT_TRUE(w.admob().Banners().empty());
}

// A network that finished starting offline sets its view ads up the first time a banner request
// finds the device online; the request itself shows nothing yet.
TEST(BannersMax, StartedOfflineTheViewsComeWithTheFirstOnlineRequest) {
  AdsTestWorld w({.online = false, .remoteKeys = {{"AdBanner", true}, {"AdMrec", true}}});
  w.StartUp();
  // The network reports success even though the device is offline; only the creation of the views
  // is held back.
  EXPECT_TRUE(w.log.Contains("InitSuccess"));
  EXPECT_TRUE(w.max().Views().empty());
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(w.max().Views().empty());

  w.SetOnline(true);
  // Asking for the small banner sets up all of the network's switched-on view ads, which is why
  // the medium rectangle exists too although nobody requested it.
  w.manager->ShowSmallBanner();
  ASSERT_NE(MaxBanner(w), nullptr);
  EXPECT_FALSE(MaxBanner(w)->visible);
  ASSERT_NE(MaxMRec(w), nullptr);
  // Longer than the 0.2 s load, so the next request finds a loaded banner.
  w.Step(0.5);
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(MaxBanner(w)->visible);
  // The later request finds the views already set up and doesn't create them a second time.
  EXPECT_EQ(w.log.Count("Initialized Banner"), 1);
}

// ---- AdMob ----

AdsWorldOptions AdmobBanners(nlohmann::json extra = nlohmann::json::object()) {
  // AdBanner allows small banners at all and AdmobBanner moves them to AdMob, so both are on by
  // default. The extra keys are merged last and win: passing {"AdBanner", false} replaces the true
  // set here and gives a world whose start-up loads no banner.
  AdsWorldOptions s;
  s.remoteKeys = {{"AdmobBanner", true}, {"AdBanner", true}};
  s.remoteKeys.update(extra);
  return s;
}

TEST(BannersAdmob, StartUpLoadsBannerOneHiddenAndTheRequestShowsIt) {
  AdsTestWorld w(AdmobBanners());
  w.StartUp();
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner:LoadRequest", "QX >> Admob:smallBanner:Loaded."}));
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
  auto view = AdmobView(w, "admob-banner-1");
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->visible);
  EXPECT_EQ(view->size, services::AdSize::Standard());
  EXPECT_TRUE(w.max().Views().empty());  // MAX banners are not set up

  // The show hides the view first and then displays it, as the order of the log lines demands.
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner:ShowCall", "QX >> Admob:smallBanner:Hide Previous",
                             "QX >> Admob:smallBanner:WillDisplay"}));
  // The view is visible as soon as the call returns. The displayed, impression and paid callbacks
  // come later, hence the frames before the next checks.
  EXPECT_TRUE(AdmobView(w, "admob-banner-1")->visible);
  EXPECT_EQ(AdmobView(w, "admob-banner-1")->position, services::AdPosition::Top);
  w.Frames(3);
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner:Displayed",
                             "QX >> Admob:smallBanner:Displayed recorded an impression"}));
  EXPECT_TRUE(w.log.Contains("Banner ad received a paid event. (currency: USD, value: 10000"));
  EXPECT_EQ(w.svc->analyticsRecorder().Count("ad_impression"), 0);  // AdMob paid events are only logged
}

// Differs from MAX, where a banner click sets OppenApp_Not_Shown.
TEST(BannersAdmob, AClickIsOnlyLoggedAndLeavesTheNextReturnAlone) {
  AdsWorldOptions s = AdmobBanners();
  s.ads.admob.formats["banner"].outcome = services::ShowOutcome::Click;
  // Shows the banner as soon as it loads, so the simulated click happens without a request.
  s.configure = [](Ads_Manager& a) { a.isShowBanner = true; };
  AdsTestWorld w(s);
  w.StartUp();
  w.Step(1.5);
  EXPECT_EQ(w.log.Count("QX >> Admob:smallBanner : Click."), 1);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

TEST(BannersAdmob, BeforeTheNetworkIsReadyARequestDoesNothing) {
  services::AdNetworkSettings networks = servicestest::QuickSettings();
  // Far beyond the 1.5 s of StartUp, so AdMob is still starting when the request comes.
  networks.admob.initSeconds = 60;
  AdsWorldOptions s = AdmobBanners();
  s.ads = networks;
  AdsTestWorld w(s);
  w.StartUp();
  w.manager->ShowSmallBanner();
  // The prefix covers the show and load lines alike, so the request must have ended before either
  // step.
  EXPECT_FALSE(w.log.ContainsPrefix("QX >> Admob:smallBanner"));
  EXPECT_EQ(w.admob().LoadRequests("admob-banner-1"), 0);
}

// A show without a view only asks for the load; whether the banner appears when it loads is
// isShowBanner's call.
TEST(BannersAdmob, AShowWithoutAViewRequestsTheLoad) {
  for (bool showOnLoad : {true, false}) {
    SCOPED_TRACE(showOnLoad);
    // With AdBanner off, start-up creates no view. Switching it on at the board afterwards opens
    // the way for the first show, which then finds nothing to display.
    AdsWorldOptions s = AdmobBanners({{"AdBanner", false}});
    s.configure = [showOnLoad](Ads_Manager& a) { a.isShowBanner = showOnLoad; };
    AdsTestWorld w(s);
    w.StartUp();
    EXPECT_TRUE(w.admob().Banners().empty());
    w.board->AdBanner = true;
    w.manager->ShowSmallBanner();
    EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner:ShowCall", "QX >> Admob:smallBanner: No Ad Loaded",
                               "QX >> Admob:smallBanner:LoadRequest"}));
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loading);
    w.Step(0.5);
    ASSERT_TRUE(Ads_Manager::isSmallBannerLoaded);
    // The request that started the load isn't remembered: with isShowBanner off the loaded banner
    // stays hidden until it is asked for again.
    EXPECT_EQ(AdmobView(w, "admob-banner-1")->visible, showOnLoad);
    w.manager->ShowSmallBanner();
    EXPECT_TRUE(AdmobView(w, "admob-banner-1")->visible);
    // One load in all: the second show used the view that the first one had requested.
    EXPECT_EQ(w.admob().LoadRequests("admob-banner-1"), 1);
  }
}

// A failed load leaves its view in place, and a show checks for the view rather than for a loaded
// ad. Each show therefore displays that view again instead of asking for a new load.
TEST(BannersAdmob, AfterAFailedLoadEachShowReusesTheSameView) {
  AdsWorldOptions s = AdmobBanners();
  s.ads.admob.formats["banner"].fill.kind = services::FillRule::Kind::Never;
  AdsTestWorld w(s);
  w.StartUp();
  EXPECT_TRUE(w.log.Contains("QX >> Admob:smallBanner:NoInventory :: No fill."));
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NoInventory);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
  for (int i = 0; i < 2; ++i) {
    w.manager->ShowSmallBanner();
    w.Frames(2);
  }
  EXPECT_EQ(w.log.Count("QX >> Admob:smallBanner:WillDisplay"), 2);
  // The one request is start-up's; neither show triggers a retry.
  EXPECT_EQ(w.admob().LoadRequests("admob-banner-1"), 1);
  EXPECT_EQ(w.admob().Banners().size(), 1u);
}

TEST(BannersAdmob, BannerTwoShowsLikeBannerOneWhetherDoubleBannerIsOnOrNot) {
  // isDoubleBannerBanner is left alone here. It decides whether banner 2 loads at start-up, not
  // whether a request may show it.
  AdsTestWorld w(AdmobBanners({{"AdBanner2", true}}));
  w.StartUp();
  EXPECT_FALSE(w.log.Contains("QX >> Admob:smallBanner2:LoadRequest"));  // not at start-up
  // Banner 2 has no view yet, so this first request only starts its load; the second one, half a
  // second later, displays it.
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner2:ShowCall", "QX >> Admob:smallBanner2: No Ad Loaded",
                             "QX >> Admob:smallBanner2:LoadRequest"}));
  w.Step(0.5);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:smallBanner2:Loaded."));
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:smallBanner2:Hide Previous", "QX >> Admob:smallBanner2:WillDisplay"}));
  EXPECT_TRUE(AdmobView(w, "admob-banner-2")->visible);

  // Adaptive takes banner 2 off on this network too.
  w.board->AdBannerAdaptive = true;
  // Counted beforehand because the earlier shows already wrote this line; only an unchanged number
  // proves that adaptive mode skips banner 2.
  const int calls = w.log.Count("QX >> Admob:smallBanner2:ShowCall");
  w.manager->ShowSmallBanner();
  EXPECT_EQ(w.log.Count("QX >> Admob:smallBanner2:ShowCall"), calls);
}

// Same keys in both passes except the adaptive one. With it on, banner 2 isn't just left hidden:
// no view for it is ever created.
TEST(BannersAdmob, DoubleBannerLoadsBannerTwoAtStartUpAndAdaptiveRefusesIt) {
  for (bool adaptive : {false, true}) {
    SCOPED_TRACE(adaptive);
    AdsWorldOptions s = AdmobBanners({{"AdBanner2", true}, {"AdBannerAdaptive", adaptive}});
    s.configure = [](Ads_Manager& a) { a.isDoubleBannerBanner = true; };
    AdsTestWorld w(s);
    w.StartUp();
    EXPECT_EQ(w.log.Contains("QX >> Admob:smallBanner2:Loaded."), !adaptive);
    EXPECT_EQ(AdmobView(w, "admob-banner-2").has_value(), !adaptive);
  }
}

// The load gate's tests, in order: refused with its log line, then silent ends, then the request.
TEST(BannersAdmob, LoadGateRefusesAndLogsOrEndsSilently) {
  struct Row {
    const char* name;
    // Runs after start-up with every condition met, and spoils one of them.
    std::function<void(AdsTestWorld&)> arrange;
    const char* expected;  // the line the gate writes, or nullptr for none
  };
  // Each row closes a single condition and the last closes none. The first four refusals write the
  // same line, while being offline or switched off ends without a word.
  const Row rows[] = {
      {"not initialised", [](AdsTestWorld& w) { w.manager->isAdmobInitialized = false; },
       "QX >> Admob:smallBanner: No Request Generated"},
      {"already loaded", [](AdsTestWorld&) { Ads_Manager::isSmallBannerLoaded = true; },
       "QX >> Admob:smallBanner: No Request Generated"},
      {"loading", [](AdsTestWorld&) { Ads_Manager::smallBannerStatus = AdLoadingStatus::Loading; },
       "QX >> Admob:smallBanner: No Request Generated"},
      {"memory gate", [](AdsTestWorld&) { Ads_Manager::adsStatus = AdType::NoAds; },
       "QX >> Admob:smallBanner: No Request Generated"},
      {"offline", [](AdsTestWorld& w) { w.SetOnline(false); }, nullptr},
      {"switch off", [](AdsTestWorld& w) { w.board->AdBanner = false; }, nullptr},
      {"open", [](AdsTestWorld&) {}, "QX >> Admob:smallBanner:LoadRequest"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Start-up must not load the banner, or every row would be refused as already loaded. The
    // switch goes on afterwards, before the row's own change, so that the "switch off" row can
    // turn it off again.
    AdsTestWorld w(AdmobBanners({{"AdBanner", false}}));
    w.StartUp();
    w.board->AdBanner = true;
    row.arrange(w);
    // Drops start-up's lines so that the counts below belong to this one call.
    w.log.Clear();
    w.manager->LoadAdmobSmallBanner();
    if (row.expected)
      EXPECT_EQ(w.log.Count(row.expected), 1);
    else
      EXPECT_FALSE(w.log.ContainsPrefix("QX >> Admob:smallBanner"));
    // The row is recognised by its name, so renaming "open" in the table means changing it here
    // too. The "already loaded" row sets only the flag and therefore has no view either.
    EXPECT_EQ(w.admob().Banners().size(), std::string(row.name) == "open" ? 1u : 0u);
  }
}

// The device's memory decides whether AdMob may be used: 1024 MB closes the gate, while the
// default of 4096 MB leaves it open. MAX isn't subject to it.
TEST(BannersAdmob, ClosedMemoryGateStopsAdmobViewsButNotMax) {
  AdsTestWorld w({.memoryMB = 1024,
                  .remoteKeys = {{"AdmobBanner", true}, {"AdBanner", true}, {"AdMrec", true}},
                  .configure = [](Ads_Manager& a) { a.isShowBanner = true; }});
  w.StartUp();
  w.manager->ShowSmallBanner();
  EXPECT_TRUE(w.admob().Banners().empty());
  EXPECT_TRUE(w.log.Contains("QX >> Admob:smallBanner: No Request Generated"));
  // The request is turned away before the show step, so its first line never appears.
  EXPECT_FALSE(w.log.Contains("QX >> Admob:smallBanner:ShowCall"));
  w.manager->ShowMediumBanner();  // the medium rectangle stays on MAX
  EXPECT_TRUE(MaxMRec(w)->visible);
}

TEST(BannersAdmob, MediumRectangleStaysHiddenAfterItsLoadUntilAShow) {
  // AdMrec starts off so that start-up creates no view; it is switched on below to let the first
  // request do the loading.
  AdsTestWorld w({.remoteKeys = {{"AdmobMediumBanner", true}, {"AdMrec", false}},
                  .configure = [](Ads_Manager& a) {
                    a.isShowBanner = true;  // has no say over the medium rectangle
                    a._AdmobMediumBannerPos = services::AdPosition::Center;
                  }});
  w.StartUp();
  EXPECT_TRUE(w.admob().Banners().empty());
  w.board->AdMrec = true;

  // The expected lines spell the format as MediumBanner, mediumBanner and, for hiding,
  // mediumbanner. Keep each spelling as the manager writes it.
  w.manager->ShowMediumBanner();  // no view yet: only the load
  EXPECT_TRUE(w.log.InOrder({"QX >> Admob:MediumBanner:ShowCall", "QX >> Admob: MediumBanner: No Ad Loaded",
                             "QX >> Admob:mediumBanner:LoadRequest"}));
  w.Step(0.5);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:mediumBanner:Loaded."));
  auto view = AdmobView(w, "admob-mrec");
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->visible);
  EXPECT_EQ(view->size, services::AdSize::MediumRectangle());

  w.manager->ShowMediumBanner();
  EXPECT_TRUE(w.log.Contains("QX >> Admob:MediumBanner:WillDisplay"));
  // Unlike the small banner, the medium rectangle is shown without a hide step before it.
  EXPECT_FALSE(w.log.Contains("QX >> Admob:mediumBanner:Hide Previous"));
  EXPECT_TRUE(AdmobView(w, "admob-mrec")->visible);
  EXPECT_EQ(AdmobView(w, "admob-mrec")->position, services::AdPosition::Center);

  // Hiding works without a connection, so a rectangle can't get stuck on screen when the device
  // goes offline.
  w.SetOnline(false);
  w.manager->HideMediumBanner();
  EXPECT_TRUE(w.log.Contains("QX >> Admob:mediumbanner:Hide"));
  EXPECT_FALSE(AdmobView(w, "admob-mrec")->visible);
}

// SetBannerPos only records the position; the view takes it over at the next show. From Top, the
// banner is still at Top after the call and at BottomLeft once shown again.
TEST(BannersAdmob, SetBannerPosMovesBannerOneAtTheNextShowNotBefore) {
  AdsTestWorld w(AdmobBanners());
  w.StartUp();
  w.manager->ShowSmallBanner();
  w.manager->SetBannerPos(BannerPos::BottomLeft);
  EXPECT_EQ(AdmobView(w, "admob-banner-1")->position, services::AdPosition::Top);
  w.manager->ShowSmallBanner();
  EXPECT_EQ(AdmobView(w, "admob-banner-1")->position, services::AdPosition::BottomLeft);

  w.manager->ShowAdmobSmallBanner(BannerPos::TopRight);  // the position form sets and shows
  EXPECT_EQ(AdmobView(w, "admob-banner-1")->position, services::AdPosition::TopRight);
  w.manager->ShowAdmobSmallBanner(static_cast<BannerPos>(9));  // outside the six: position kept
  EXPECT_EQ(AdmobView(w, "admob-banner-1")->position, services::AdPosition::TopRight);
}

TEST(BannersAdmob, PositionAndSizeTables) {
  struct PosRow {
    BannerPos in;
    services::AdPosition out;
  };
  const PosRow positions[] = {{BannerPos::Top, services::AdPosition::Top},
                              {BannerPos::TopLeft, services::AdPosition::TopLeft},
                              {BannerPos::TopRight, services::AdPosition::TopRight},
                              {BannerPos::Bottom, services::AdPosition::Bottom},
                              {BannerPos::BottomLeft, services::AdPosition::BottomLeft},
                              {BannerPos::BottomRight, services::AdPosition::BottomRight}};
  for (const PosRow& row : positions) {
    // Center isn't the result of any row, so a conversion that left the output untouched would
    // fail the comparison.
    services::AdPosition out = services::AdPosition::Center;
    EXPECT_TRUE(Ads_Manager::ToAdmobPosition(row.in, out));
    EXPECT_EQ(out, row.out);
  }
  // For a value outside the six positions the conversion returns false and doesn't write to its
  // output, so the caller's previous position survives.
  services::AdPosition kept = services::AdPosition::Center;
  EXPECT_FALSE(Ads_Manager::ToAdmobPosition(static_cast<BannerPos>(6), kept));
  EXPECT_EQ(kept, services::AdPosition::Center);

  EXPECT_EQ(Ads_Manager::ToAdmobSize(BannerSize::Small), (services::AdSize{services::AdSize::Kind::Standard, 320, 50}));
  EXPECT_EQ(Ads_Manager::ToAdmobSize(BannerSize::Smart).kind, services::AdSize::Kind::Smart);
  EXPECT_EQ(Ads_Manager::ToAdmobSize(BannerSize::LeaderBoard),
            (services::AdSize{services::AdSize::Kind::Leaderboard, 728, 90}));
  EXPECT_EQ(Ads_Manager::ToAdmobSize(BannerSize::Adaptive),
            services::AdSize::AnchoredAdaptive(services::AdSize::kFullWidth));

  // The configured values reach the views at creation.
  AdsWorldOptions s = AdmobBanners();
  // Values other than the defaults seen earlier, Top and the standard size, so that the checks can
  // only pass if the configuration was used.
  s.configure = [](Ads_Manager& a) {
    a._AdmobBannerPos = BannerPos::BottomRight;
    a._AdmobBannerSize = BannerSize::LeaderBoard;
  };
  AdsTestWorld w(s);
  w.StartUp();
  auto view = AdmobView(w, "admob-banner-1");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->position, services::AdPosition::BottomRight);
  EXPECT_EQ(view->size, services::AdSize::Leaderboard());
}

// Deactivating the object runs the manager's disable callback, which destroys the small banner
// view and resets its static flag and status together. If the flag stayed set, the load gate would
// refuse every later load.
TEST(BannersAdmob, DisablingTheManagerDestroysTheSmallBannersAndResetsTheirBookkeeping) {
  AdsTestWorld w(
      {.remoteKeys = {{"AdmobBanner", true}, {"AdBanner", true}, {"AdmobMediumBanner", true}, {"AdMrec", true}}});
  w.StartUp();
  ASSERT_TRUE(Ads_Manager::isSmallBannerLoaded);
  ASSERT_TRUE(Ads_Manager::isMediumBannerLoaded);
  w.managerObject->SetActive(false);
  EXPECT_TRUE(w.log.Contains("QX >> Admob:smallBanner : Destroyed"));
  EXPECT_EQ(w.manager->banner, nullptr);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_TRUE(Ads_Manager::isMediumBannerLoaded);  // the medium rectangle is left alone
  EXPECT_NE(w.manager->mediumbanner, nullptr);
  // The simulator no longer lists the view, so it was really destroyed and not just forgotten by
  // the manager.
  EXPECT_FALSE(AdmobView(w, "admob-banner-1"));
}

// A second manager removes itself; the live manager's banner stays loaded and is shown again
// without a new load. A copy added to a live object gets its enable callback (and so its disable
// callback when it goes), one brought by a scene document does not: both are tried.
TEST(BannersAdmob, ACopyThatRemovesItselfLeavesTheSharedBannerBookkeepingAlone) {
  for (bool fromDocument : {true, false}) {
    SCOPED_TRACE(fromDocument ? "built like a scene" : "added at run time");
    AdsTestWorld w(AdmobBanners());
    w.StartUp();
    ASSERT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    if (fromDocument) {
      // The construction scope ends with this block, before the frames below run.
      platform::World::Construction building(w.world);
      w.world.CreateObject("AdsManager (copy)")->AddComponent<Ads_Manager>();
    } else {
      w.world.CreateObject("AdsManager (copy)")->AddComponent<Ads_Manager>();
    }
    // Lets the copy's removal take effect before the managers are counted.
    w.Frames(2);
    EXPECT_EQ(w.world.FindObjectsOfType<Ads_Manager>().size(), 1u);
    EXPECT_EQ(Ads_Manager::instance.get(), w.manager);
    EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_FALSE(w.log.Contains("QX >> Admob:smallBanner : Destroyed"));

    w.manager->LoadAdmobSmallBanner();  // still refused: the live banner is loaded
    EXPECT_TRUE(w.log.Contains("QX >> Admob:smallBanner: No Request Generated"));
    w.manager->ShowSmallBanner();
    EXPECT_TRUE(AdmobView(w, "admob-banner-1")->visible);
    // Still start-up's single load: neither the copy nor the requests after it caused another.
    EXPECT_EQ(w.admob().LoadRequests("admob-banner-1"), 1);
  }
}

TEST(BannersAdmob, CreateAdRequestIsNewAndEmpty) {
  services::AdRequest request = Ads_Manager::CreateAdRequest();
  EXPECT_TRUE(request.keywords.empty());
  EXPECT_TRUE(request.extras.empty());
}

// ---- The two components ----

struct ComponentCase {
  // Either "max" or "admob"; the tests compare this text to choose which simulator to ask, and the
  // keys next to it must route the format to the same network.
  const char* network;
  nlohmann::json keys;
};

TEST(BannerAdzTest, EachAppearanceShowsTheSmallBannersAndLeavingKeepsThem) {
  const ComponentCase cases[] = {{"max", {{"AdBanner", true}}},
                                 {"admob", {{"AdmobBanner", true}, {"AdBanner", true}}}};
  for (const ComponentCase& c : cases) {
    SCOPED_TRACE(c.network);
    AdsTestWorld w({.remoteKeys = c.keys});
    w.StartUp();
    // Asks the simulator anew at each call, since the view changes between checks. It dereferences
    // the view without a test, so it may only run once StartUp has created it.
    auto visible = [&] {
      return std::string(c.network) == "max" ? MaxBanner(w)->visible : AdmobView(w, "admob-banner-1")->visible;
    };
    ASSERT_FALSE(visible());
    auto* panel = w.world.CreateObject("Panel");
    // The panel is active, so adding the component runs its callbacks at once: the banner is
    // visible without a frame in between.
    auto* trigger = panel->AddComponent<BannerAdz>();
    EXPECT_EQ(trigger->mediation.get(), w.manager);
    EXPECT_TRUE(visible());
    panel->SetActive(false);
    EXPECT_TRUE(visible());
    // Leaving the panel kept the banner on screen, so it is hidden by hand; otherwise the next
    // appearance would have nothing to prove.
    if (std::string(c.network) == "max") w.max().HideBanner("max-banner-1");
    else w.manager->HideAdmobSmallBanner();
    panel->SetActive(true);
    EXPECT_TRUE(visible());
  }
}

TEST(BannerAdzTest, WithoutAnAdManagerNothingHappens) {
  AdsTestWorld w({.remoteKeys = {{"AdBanner", true}}});
  w.StartUp();
  auto* panel = w.world.CreateObject("Panel");
  // An inactive object holds back the component's creation callback, which leaves time to destroy
  // the manager before the component looks for it.
  panel->SetActive(false);
  auto* trigger = panel->AddComponent<BannerAdz>();
  w.world.DestroyImmediate(w.managerObject);
  panel->SetActive(true);  // created now: finds no manager
  EXPECT_FALSE(trigger->mediation);
  EXPECT_EQ(w.log.Count("Show Banner"), 0);
}

// Unlike BannerAdz, this component also hides its ad when its object is deactivated, and shows it
// again on return.
TEST(ShowMediumRectangleTest, ShownWhileItsObjectIsShownOnEitherNetwork) {
  const ComponentCase cases[] = {{"max", {{"AdMrec", true}}},
                                 {"admob", {{"AdmobMediumBanner", true}, {"AdMrec", true}}}};
  for (const ComponentCase& c : cases) {
    SCOPED_TRACE(c.network);
    AdsTestWorld w({.remoteKeys = c.keys});
    w.StartUp();
    auto visible = [&] {
      return std::string(c.network) == "max" ? MaxMRec(w)->visible : AdmobView(w, "admob-mrec")->visible;
    };
    // The rectangle has loaded during start-up but stays hidden, so the component alone accounts
    // for it appearing.
    ASSERT_FALSE(visible());
    auto* panel = w.world.CreateObject("Panel");
    panel->AddComponent<ShowMediumRectangle>();
    EXPECT_TRUE(visible());
    panel->SetActive(false);
    EXPECT_FALSE(visible());
    panel->SetActive(true);
    EXPECT_TRUE(visible());
  }
}

}  // namespace
}  // namespace adstest
