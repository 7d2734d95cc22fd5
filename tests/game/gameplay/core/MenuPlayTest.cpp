// The menu half of the game controller: the loading sequence into play with its interstitial, the
// mode locks, the offline notice, the environment choice with its analytics event and the skin
// chooser.
#include "CoreTestWorld.h"

namespace coretest {
namespace {

// Placement 3 goes to the MAX interstitial, whose every request logs this line.
constexpr const char* kInterRequest = "Inters AppLovin Show Call";

// The game controller of the menu scene, with the menu's own objects, and a record of the scene
// builds that follow.
class MenuWorld {
 public:
  // Forces the menu variant whatever the caller asked for, and serves the three advert switches
  // only when the test brought no configuration of its own.
  explicit MenuWorld(CoreOptions o = {}) {
    o.isgamePlay = false;
    if (o.remoteKeys.empty())
      o.remoteKeys = {{"AdInter", true}, {"IsShowSecondIntertital", true}, {"IsShowThirdIntertital", true}};
    core = std::make_unique<CoreWorld>(o);
    GameManager* gm = core->gm;
    // The controller is already active but has not had a frame yet. These objects must be assigned
    // before the Frame call below, whose start-up sets the locks, the buttons and the offline
    // notice.
    gm->ModeLock1 = Panel("ModeLock1", true);
    gm->ModeLock2 = Panel("ModeLock2", true);
    gm->ModePlayBtn1 = Panel("ModePlayBtn1", false);
    gm->ModePlauBtn2 = Panel("ModePlauBtn2", false);
    gm->NetworkPanel = Panel("NetworkPanel", false);
    gm->EnvBar = Panel("EnvBar", false);
    // Registered after CoreWorld has loaded its own scene, so builds holds only loads caused by
    // the test. The callback captures this, so the MenuWorld must stay where it was constructed.
    core->sceneManager->OnSceneBuilt.push_back([this](platform::World& world) {
      builds.push_back(world.time().unscaledTime);
    });
    core->Frame();  // the controller's first frame: the menu start-up
  }

  CoreWorld& w() { return *core; }
  GameManager* gm() { return core->gm; }
  double Now() { return core->world().time().unscaledTime; }
  // One time per logged request, on a scale that can be compared with Now().
  std::vector<double> InterRequests() { return core->ads.TimesOf(kInterRequest); }
  int Events(const std::string& name) { return core->ads.analytics().Count(name); }

  std::unique_ptr<CoreWorld> core;
  std::vector<double> builds;  // unscaled time of each scene build

 private:
  platform::GameObject* Panel(const std::string& name, bool active) {
    // Children of the controller's object, so they go when the menu scene does.
    auto* o = core->world().CreateObject(name, core->root);
    o->SetActive(active);
    return o;
  }
};

TEST(MenuPlay, AsksForTheInterstitialAtThreeSecondsAndLoadsGameplayTwoSecondsLater) {
  MenuWorld m;
  // Both references are taken before the press, since the load destroys the controller and the bar
  // in the middle of the loop below.
  platform::Ref<GameManager> gm = m.gm();
  platform::Ref<platform::Image> bar = gm->fillBar;
  int vibrations = m.w().Vibrations();
  double t0 = m.Now();
  gm->MenuPlay();

  EXPECT_EQ(m.w().Vibrations(), vibrations + 1);
  EXPECT_FALSE(CoreWorld::Shown(gm->HomeScreen));
  EXPECT_TRUE(CoreWorld::Shown(gm->LoadingPanel));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);

  // Small frames, reading the bar for as long as the menu scene stands.
  float lastBar = 0;
  // Ends as soon as the scene change destroys the controller. The limit of 8 s, well past the 5 s
  // expected, stops the loop if no load comes.
  while (gm && m.Now() < t0 + 8) {
    m.w().Frame(0.02f);
    // The frame just run may have removed the bar, so the last reading from the old scene is kept.
    if (bar) lastBar = bar->fillAmount();
  }
  ASSERT_EQ(m.InterRequests().size(), 1u);
  // Frames of 0.02 s place an event to within a frame, which fits the tolerance of 0.03 s. With
  // 0.1 s frames the next test has to allow 0.11 s.
  EXPECT_NEAR(m.InterRequests()[0] - t0, 3, 0.03);
  ASSERT_EQ(m.builds.size(), 1u);
  EXPECT_NEAR(m.builds[0] - m.InterRequests()[0], 2, 0.03);
  EXPECT_FALSE(gm) << "the menu scene is gone";
  EXPECT_EQ(m.w().sceneManager->activeSceneName(), "Cat Main GamePlay");
  EXPECT_NEAR(lastBar, 5.0f / 6.0f, 0.02f) << "the bar runs for 6 s but the scene changes at 5 s";
}

TEST(MenuPlay, ASecondPressDoesNotBringASecondInterstitial) {
  MenuWorld m;
  double t0 = m.Now();
  m.gm()->MenuPlay();
  // The second press comes at 1 s. The request must still come at 3 s, not 4 s, so the press
  // neither adds a request nor puts off the first. At 5.2 s exactly one load has happened.
  m.w().Step(1);
  m.gm()->MenuPlay();
  m.w().Step(4.2);
  ASSERT_EQ(m.InterRequests().size(), 1u);
  EXPECT_NEAR(m.InterRequests()[0] - t0, 3, 0.11);
  EXPECT_EQ(m.builds.size(), 1u);
}

TEST(MenuPlay, WithoutAnAdManagerTheBarAndTheLoadStillRun) {
  CoreOptions o;
  o.withManager = false;
  MenuWorld m(o);
  m.gm()->SelectMode();
  EXPECT_TRUE(CoreWorld::Shown(m.gm()->LoadingPanel));
  // The load keeps its time of 5 s, so it is not waiting for an answer from the ad manager.
  m.w().Step(5.1);
  EXPECT_TRUE(m.InterRequests().empty());
  EXPECT_EQ(m.builds.size(), 1u);
  EXPECT_EQ(m.w().sceneManager->activeSceneName(), "Cat Main GamePlay");
}

TEST(MenuPlay, SelectModeShowsTheManagersOverlayForItsOwnSixPointOneSeconds) {
  MenuWorld m;
  m.gm()->SelectMode();
  EXPECT_TRUE(m.w().ads.OverlayShowing());
  // The scene changes at 5 s and the overlay ends at 6.1 s. At 5.5 s it must still cover the new
  // scene, and at 6.2 s it must be gone.
  m.w().Step(5.5);
  ASSERT_EQ(m.builds.size(), 1u);
  EXPECT_TRUE(m.w().ads.OverlayShowing()) << "the overlay is the kept manager's and lies over the change";
  m.w().Step(0.7);
  EXPECT_FALSE(m.w().ads.OverlayShowing());
}

struct EnvRow {
  std::string name;
  int env;
  bool loads;
  // Lets the test framework print the row's name in a failure message instead of its raw bytes.
  friend void PrintTo(const EnvRow& row, std::ostream* os) { *os << row.name; }
};

class MenuPlayEnv : public ::testing::TestWithParam<EnvRow> {};

TEST_P(MenuPlayEnv, LoadsGameplayOnlyForAKnownEnvironment) {
  const EnvRow& row = GetParam();
  CoreOptions o;
  o.prefs = {{"Env", row.env}};
  MenuWorld m(o);
  platform::Ref<GameManager> gm = m.gm();
  gm->MenuPlay();
  // Twice the usual 5 s, so a missing load is not just a late one.
  m.w().Step(10);
  EXPECT_EQ(m.builds.size(), row.loads ? 1u : 0u);
  if (row.loads) {
    EXPECT_FALSE(gm);
  } else {
    ASSERT_TRUE(gm);
    EXPECT_TRUE(CoreWorld::Shown(gm->LoadingPanel)) << "the loading panel stays up";
    // Shows that the load is not still waiting in the queue: for an unknown environment the
    // sequence has ended without one.
    EXPECT_FALSE(gm->IsInvoking("LoadGamePlay"));
  }
}

// The values 0 to 2 are the known environments; 3 and -1 lie just outside on either side.
INSTANTIATE_TEST_SUITE_P(Table, MenuPlayEnv,
                         ::testing::Values(EnvRow{"Home", 0, true}, EnvRow{"Office", 1, true},
                                           EnvRow{"Outdoor", 2, true}, EnvRow{"Three", 3, false},
                                           EnvRow{"MinusOne", -1, false}),
                         adstest::RowName());

struct StartRow {
  std::string name;
  int quest;
  bool online;
  // The expected result, not an input: whether both modes should be open for this quest.
  bool unlocked;
  friend void PrintTo(const StartRow& row, std::ostream* os) { *os << row.name; }
};

class MenuStartTable : public ::testing::TestWithParam<StartRow> {};

TEST_P(MenuStartTable, LocksOpenAfterTheFourthQuestAndTheNoticeShowsOffline) {
  const StartRow& row = GetParam();
  CoreOptions o;
  o.prefs = {{"Quest", row.quest}};
  o.online = row.online;
  MenuWorld m(o);
  GameManager* gm = m.gm();
  // Each lock and its play button must be in opposite states. The fixture starts them locked, so
  // the unlocked rows prove that start-up changed all four.
  EXPECT_EQ(CoreWorld::Shown(gm->ModeLock1), !row.unlocked);
  EXPECT_EQ(CoreWorld::Shown(gm->ModeLock2), !row.unlocked);
  EXPECT_EQ(CoreWorld::Shown(gm->ModePlayBtn1), row.unlocked);
  EXPECT_EQ(CoreWorld::Shown(gm->ModePlauBtn2), row.unlocked);
  EXPECT_EQ(CoreWorld::Shown(gm->NetworkPanel), !row.online);
}

// Quests 3 and 4 stand on the two sides of the unlocking limit. The offline rows have one locked
// and one unlocked quest, so the notice is seen to depend on the connection alone.
INSTANTIATE_TEST_SUITE_P(Table, MenuStartTable,
                         ::testing::Values(StartRow{"Quest3Online", 3, true, false},
                                           StartRow{"Quest4Online", 4, true, true},
                                           StartRow{"Quest0Offline", 0, false, false},
                                           StartRow{"Quest9Offline", 9, false, true}),
                         adstest::RowName());

TEST(MenuStart, PlayStartsOfflineAndAsksForNoInterstitial) {
  CoreOptions o;
  o.online = false;
  MenuWorld m(o);
  m.gm()->MenuPlay();
  // Just past the load at 5 s, and so also past the 3 s at which the request would have been
  // logged.
  m.w().Step(5.1);
  EXPECT_TRUE(m.InterRequests().empty());
  EXPECT_EQ(m.builds.size(), 1u);
}

TEST(MenuModes, EachModeStoresItsEnvironmentAndLogsItsEvent) {
  MenuWorld m;
  m.gm()->HomeMode();
  EXPECT_EQ(m.w().Pref("Env"), 0);
  EXPECT_EQ(m.Events("Select_Mode_0"), 1);
  m.gm()->OfficeMode();
  EXPECT_EQ(m.w().Pref("Env"), 1);
  EXPECT_EQ(m.Events("Select_Mode_1"), 1);

  // OutdoorMode stores 2 and logs the event; GoToGamePlay logs it again for the stored
  // environment, which makes two. It also starts the loading sequence, checked by the overlay and
  // the single load at the end.
  m.gm()->OutdoorMode();
  m.gm()->GoToGamePlay();
  EXPECT_EQ(m.w().Pref("Env"), 2);
  EXPECT_EQ(m.Events("Select_Mode_2"), 2) << "once per handler";
  EXPECT_EQ(m.Events("Select_Mode_0"), 1);
  for (const services::AnalyticsEvent& e : m.w().ads.analytics().Events()) {
    // The mode is carried by the event's name alone. Other events in the record are skipped, as
    // they may have parameters.
    if (e.name.starts_with("Select_Mode_")) {
      EXPECT_TRUE(e.parameters.empty()) << e.name;
    }
  }
  EXPECT_TRUE(m.w().ads.OverlayShowing());
  m.w().Step(5.1);
  EXPECT_EQ(m.builds.size(), 1u);
}

TEST(MenuButtons, EnvBarTogglesSecondAdAsksPlacementTwoAndQuitEndsTheRun) {
  MenuWorld m;
  GameManager* gm = m.gm();
  gm->ToogleEnvBar();
  EXPECT_TRUE(CoreWorld::Shown(gm->EnvBar));
  // The second call must undo the first, and the controller's own flag has to agree with the
  // panel, or the next press would go the wrong way.
  gm->ToogleEnvBar();
  EXPECT_FALSE(CoreWorld::Shown(gm->EnvBar));
  EXPECT_FALSE(gm->EnvBarToggled());

  // No frame runs between the call and the check, so the request is made at once and not after a
  // delay.
  gm->Second_InterAds();
  EXPECT_EQ(m.InterRequests().size(), 1u);

  EXPECT_FALSE(m.w().world().QuitRequested());
  // Quitting only marks the world, so the test process lives on and can read the request.
  gm->QuitGame();
  EXPECT_TRUE(m.w().world().QuitRequested());
}

TEST(SkinChooser, OneHighlightPerChoiceAndTheApplyPutsTheSkinOnTheSharedMaterial) {
  MenuWorld m;
  GameManager* gm = m.gm();
  auto& world = m.w().world();
  // The fixture leaves the skin fields empty, so the material, three textures and three highlights
  // are supplied here, with matching indexes in both lists.
  gm->catMat = std::make_shared<platform::Material>("CatMat");
  const auto before = std::make_shared<platform::Texture>("Plain");
  gm->catMat->mainTexture = before;
  for (int i = 0; i < 3; ++i) {
    gm->CatTex.push_back(std::make_shared<platform::Texture>("Skin" + std::to_string(i)));
    auto* flare = world.CreateObject("Flare" + std::to_string(i), m.core->root);
    flare->SetActive(false);
    gm->SkinsFlare.push_back(flare);
  }
  auto* apply = world.CreateObject("ChangeSkinBtn", m.core->root);
  apply->SetActive(false);
  gm->changeskinBtn = apply;
  // Collects all highlights that are on, so a previous one left burning fails the comparison.
  auto highlighted = [&] {
    std::vector<int> on;
    for (int i = 0; i < 3; ++i)
      if (gm->SkinsFlare[i]->activeSelf()) on.push_back(i);
    return on;
  };

  // With three skins the valid indexes are 0 to 2, so 3 is the first one outside.
  gm->SelectSkin(3);
  EXPECT_TRUE(highlighted().empty()) << "an index outside the list is ignored";
  EXPECT_FALSE(apply->activeSelf());
  // Choosing 2 and then 0 makes the second choice clear the first highlight, and leaves index 0 as
  // the one that ChangeSkin applies.
  for (int skin : {2, 0}) {
    gm->SelectSkin(skin);
    EXPECT_EQ(highlighted(), std::vector<int>{skin});
    EXPECT_TRUE(apply->activeSelf());
    EXPECT_EQ(gm->SelectedTex, skin);
  }
  EXPECT_EQ(gm->catMat->mainTexture, before) << "choosing alone changes nothing";
  gm->ChangeSkin();
  EXPECT_EQ(gm->catMat->mainTexture, gm->CatTex[0]);
  // The skin goes into the emission map as well as the main texture; with just one replaced, the
  // old skin would still show through in the other.
  EXPECT_EQ(gm->catMat->GetTexture("_EmissionMap"), gm->CatTex[0]);
  EXPECT_EQ(m.w().Pref("PlayerCat"), 0) << "the shop's stored skin is not touched";
}

}  // namespace
}  // namespace coretest
