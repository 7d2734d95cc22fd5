/*
 * Drives the tutorial from its look step to its pick step and reads the controller's target count
 * on the way, so the stored quest is seen to start only there.
 */
#include "gameplay/core/CoreTestWorld.h"
#include "game/gameplay/onboarding/Tutorial.h"

#include <gtest/gtest.h>

namespace {

// The pick step hands the stored quest to the game controller.
TEST(TutorialQuest, PickStepSetsUpTheStoredQuest) {
  coretest::CoreOptions o;
  o.prefs = {{"Quest", 3}, {"instPanel", 1}, {"StartPanel", 1}};
  coretest::CoreWorld w(o);
  Tutorial* tutorial = nullptr;
  {
    platform::World::Construction build(w.world());
    auto* object = w.world().CreateObject("TutorialObject");
    object->SetActive(false);
    tutorial = object->AddComponent<Tutorial>();
    tutorial->joyStick = w.world().CreateObject("joyStick");
    tutorial->joyStick->SetActive(false);
    object->SetActive(true);
  }
  w.Frame();
  ASSERT_EQ(w.gm->TotalTargets, 0) << "a first opening sets no quest at the start";
  tutorial->LookPanel();
  w.Step(1.6);
  tutorial->MovePanel();
  w.Step(1.4);
  // The count is still 0 at 1.4 s after the move and 3 at 1.6 s.
  EXPECT_EQ(w.gm->TotalTargets, 0);
  w.Step(0.2);
  EXPECT_EQ(w.gm->TotalTargets, 3);
  // The static instance outlives this world.
  Tutorial::instance.Reset();
}

}  // namespace
