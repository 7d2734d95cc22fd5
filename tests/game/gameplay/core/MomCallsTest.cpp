// What the game controller tells Mom: stop chasing when the cat is safe, wait while the settings
// panel is open.
#include "CoreTestWorld.h"
#include "game/gameplay/characters/Granny.h"

namespace coretest {
namespace {

struct MomWorld {
  explicit MomWorld(CoreOptions o) : w(std::move(o)) {
    platform::World::Construction build(w.world());
    mom = w.world().CreateObject("Mom")->AddComponent<Granny>();
    w.gm->granny = mom;
  }
  ~MomWorld() { Granny::instance.Reset(); }
  CoreWorld w;
  Granny* mom = nullptr;
};

CoreOptions InQuest(int quest, bool gameplay = true) {
  CoreOptions o;
  o.isgamePlay = gameplay;
  o.prefs = {{"FirstOpen", 1}, {"Quest", quest}};
  return o;
}

TEST(MomCalls, ReachingTheTargetAndSurvivingBothEndTheChase) {
  {
    MomWorld m(InQuest(3));
    m.w.Frame();
    m.mom->FollowPlayer = true;
    for (int i = 0; i < 3; ++i) m.w.gm->AddTargetAchived();
    EXPECT_FALSE(m.mom->FollowPlayer);
  }
  {
    MomWorld m(InQuest(3));
    m.w.Frame();
    m.w.gm->StartCalCulateSurvival();
    m.mom->FollowPlayer = true;
    m.w.Step(20.2);
    EXPECT_FALSE(m.mom->FollowPlayer);
    EXPECT_EQ(CoreWorld::Text(m.w.gm->SurvivalTxt), "Safe");
  }
}

TEST(MomCalls, TheSettingsPanelPausesMomOnlyInTheGameplayScene) {
  {
    MomWorld m(InQuest(1));
    m.w.Frame();
    m.mom->StartMove = true;
    m.w.gm->SettingStatus(true);
    EXPECT_FALSE(m.mom->StartMove);
    m.w.gm->SettingStatus(false);
    EXPECT_TRUE(m.mom->StartMove);
  }
  {
    MomWorld m(InQuest(1, false));
    m.w.Frame();
    m.mom->StartMove = true;
    m.w.gm->SettingStatus(true);
    EXPECT_TRUE(m.mom->StartMove) << "the menu scene leaves her alone";
  }
}

// The environment bar's buttons store the environment, then switch: Mom waits while the bar fills
// and the gameplay scene comes back 4 s later, in the stored environment.
TEST(MomCalls, TheEnvironmentSwitchPausesMomAndReloadsFourSecondsLater) {
  MomWorld m(InQuest(2));
  m.w.Frame();
  m.mom->SetGrannyState(true);
  std::vector<double> builds;
  m.w.sceneManager->OnSceneBuilt.push_back(
      [&builds](platform::World& world) { builds.push_back(world.time().unscaledTime); });
  const int vibrations = m.w.Vibrations();
  const double t0 = m.w.world().time().unscaledTime;
  m.w.gm->OutdoorMode();
  m.w.gm->SwitchScene();
  EXPECT_FALSE(m.mom->StartMove);
  EXPECT_EQ(m.w.Vibrations(), vibrations + 1);
  EXPECT_TRUE(CoreWorld::Shown(m.w.gm->LoadingPanel));
  EXPECT_FLOAT_EQ(m.w.gm->fillBar->fillAmount(), 0);
  m.w.Step(3.9);
  EXPECT_TRUE(builds.empty());
  EXPECT_GT(m.w.gm->fillBar->fillAmount(), 0.5f);
  EXPECT_LT(m.w.gm->fillBar->fillAmount(), 1.0f);
  m.w.Step(0.2);
  ASSERT_EQ(builds.size(), 1u);
  EXPECT_NEAR(builds[0] - t0, 4, 0.05);
  EXPECT_EQ(m.w.Pref("Env"), 2);
}

}  // namespace
}  // namespace coretest
