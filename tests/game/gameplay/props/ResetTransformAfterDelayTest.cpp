// Props that snap back to where the level put them.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/ResetTransformAfterDelay.h"

#include <gtest/gtest.h>

using platform::Vec3;
using propstest::PropsTestWorld;

namespace {

// A chair with an off-centre position and a 30 degree turn, so a return that restored only one of
// the two would be noticed.
struct Chair {
  platform::GameObject* object = nullptr;
  ResetTransformAfterDelay* reset = nullptr;
  Chair(PropsTestWorld& w) {
    object = w.Prop("Chair", {1, 0.25f, 2});
    object->transform().SetEulerAngles({0, 30, 0});
    reset = object->AddComponent<ResetTransformAfterDelay>();
  }
  Vec3 At() const { return object->transform().position(); }
};

TEST(SnapBack, AMoveOfTheThresholdOrLessOrATurnStaysPut) {
  PropsTestWorld w;
  Chair c(w);
  w.Frames(1);
  // A shift of 0.0099 is not a move, while the 0.02 in the next test is, so the threshold lies
  // between them. The 90 degree turn does not count at all.
  c.object->transform().SetPosition({1.0099f, 0.25f, 2});
  c.object->transform().SetEulerAngles({0, 90, 0});
  w.Seconds(3);
  EXPECT_FALSE(c.reset->isMoved());
  EXPECT_NEAR(c.At().x, 1.0099f, 1e-6);
  EXPECT_NEAR(c.object->transform().eulerAngles().y, 90, 1e-3);
}

TEST(SnapBack, OneCarriedAwayReturnsTwoSecondsAfterItLeftWhereverItIsThen) {
  PropsTestWorld w;
  Chair c(w);
  w.Frames(1);
  c.object->transform().SetPosition({1.02f, 0.25f, 2});
  c.object->transform().SetEulerAngles({10, 90, 0});
  w.Frames(1);
  EXPECT_TRUE(c.reset->isMoved());
  for (int i = 0; i < 9; ++i) {
    w.Seconds(0.2f);
    // Further moves must not restart the wait. It runs from the first one, so the chair is still
    // away at 1.8 s and home at 2.02 s.
    c.object->transform().SetPosition({2.0f + i, 1, 5});
  }
  EXPECT_NEAR(c.At().z, 5, 1e-5) << "still carried at 1.8 s";
  w.Seconds(0.22f);
  EXPECT_NEAR(platform::Distance(c.At(), {1, 0.25f, 2}), 0, 1e-5);
  EXPECT_NEAR(c.object->transform().eulerAngles().y, 30, 1e-3);
  EXPECT_NEAR(c.object->transform().eulerAngles().x, 0, 1e-3);
  EXPECT_FALSE(c.reset->isMoved());
  c.object->transform().SetPosition({0, 0.25f, 0});
  w.Seconds(2.1f);
  EXPECT_NEAR(c.At().x, 1, 1e-5) << "and again after the next move";
}

TEST(SnapBack, SwitchedOffDuringItsWaitItStillSnapsBackAfterTheNextMove) {
  PropsTestWorld w;
  Chair c(w);
  w.Frames(1);
  c.object->transform().SetPosition({3, 0.25f, 2});
  w.Seconds(1);
  // The first wait never finishes, so the chair is still at x = 3 when it comes back on.
  c.object->SetActive(false);  // the wait ends with the object
  w.Seconds(2);
  c.object->SetActive(true);
  w.Frames(1);
  EXPECT_TRUE(c.reset->isMoved()) << "the chair is still away: a new wait starts";
  // isMoved() alone could be left over from the broken wait. Only the return within 2.1 s proves
  // that a new one is running.
  w.Seconds(2.1f);
  EXPECT_NEAR(c.At().x, 1, 1e-5);
}

}  // namespace
