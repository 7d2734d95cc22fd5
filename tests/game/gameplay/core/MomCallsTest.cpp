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

}  // namespace
}  // namespace coretest
