// Time: the frame time handed in by the host, time scale, unscaled time, frame count, fixed steps.

#include "tests/platform/core/CoreTestSupport.h"

#include <cmath>

namespace coretest {
namespace {

using Time = CoreTest;

TEST_F(Time, TheFrameTimeIsScaledAndUnscaledTimeIsNot) {
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(world.deltaTime(), 0.1f);
  world.SetTimeScale(0.5f);
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(world.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
  // Scaled time is 0.1 + 0.05 = 0.15, while unscaled time is 0.1 + 0.1 = 0.2.
  EXPECT_NEAR(world.time().time, 0.15, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 0.2, 1e-6);
  EXPECT_EQ(world.time().frameCount, 2u);
  world.SetTimeScale(0);
  world.Step(0.1f);
  EXPECT_EQ(world.deltaTime(), 0.0f);
  EXPECT_NEAR(world.time().time, 0.15, 1e-6) << "game time stands still";
  // A negative scale is clamped to 0, so game time cannot run backwards.
  world.SetTimeScale(-3);
  EXPECT_EQ(world.timeScale(), 0.0f);
}

TEST_F(Time, ANegativeOrNotANumberFrameTimeCountsAsZero) {
  world.Step(-1);
  world.Step(std::nanf(""));  // would poison every later time
  world.Step(0.1f);
  EXPECT_NEAR(world.time().time, 0.1, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 0.1, 1e-6);
  // The two bad frames add no time but still count as frames.
  EXPECT_EQ(world.time().frameCount, 3u);
  world.SetTimeScale(std::nanf(""));
  EXPECT_EQ(world.timeScale(), 0.0f);
}

TEST_F(Time, FixedStepsOf20MillisecondsKeepPaceWithScaledTime) {
  Recorder* r = MakeRecorded(world, "R");
  float seenDelta = 0;
  bool inFixed = false;
  r->onFixed = [&](Recorder& self) {
    seenDelta = self.world().deltaTime();
    inFixed = self.world().time().inFixedStep;
  };
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
  EXPECT_EQ(r->fixeds, 50);
  EXPECT_FLOAT_EQ(seenDelta, 0.02f) << "the fixed step is the frame time inside fixed updates";
  EXPECT_TRUE(inFixed);
  EXPECT_FALSE(world.time().inFixedStep);
  // Once the fixed updates are done, deltaTime is the frame's own again.
  EXPECT_NEAR(world.deltaTime(), 1.0f / 60, 1e-6f);
  world.SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(r->fixeds, 50) << "none at time scale 0";
  world.SetTimeScale(2);
  world.Step(0.1f);
  // 0.1 s at scale 2 is 0.2 s of game time, ten more fixed steps.
  EXPECT_EQ(r->fixeds, 60);
}

TEST_F(Time, AVeryLongFrameRunsAtMostFiftyFixedStepsAndDropsTheRest) {
  Recorder* r = MakeRecorded(world, "R");
  world.Step(10.0f);
  EXPECT_EQ(r->fixeds, 50);
  // Ten seconds would be 500 steps. This short frame adds just one, so the 450 left over were
  // dropped and not carried forward.
  world.Step(0.02f);
  EXPECT_EQ(r->fixeds, 51);
}

TEST_F(Time, TheWorldClockMovesWithUnscaledFramesAndTestsCanSetIt) {
  auto clock = std::make_unique<FakeClock>(1000.0, 120);
  // The world takes ownership of the clock below, so this raw pointer is kept to steer it and is
  // valid only while the world holds that clock.
  FakeClock* fake = clock.get();
  world.SetClock(std::move(clock));
  world.SetTimeScale(0);
  world.Step(0.5f);
  EXPECT_DOUBLE_EQ(world.clock().UtcSeconds(), 1000.5);
  // The offset is in minutes: 120 of them are 7200 seconds.
  EXPECT_DOUBLE_EQ(world.clock().LocalSeconds(), 1000.5 + 7200);
  fake->Advance(4 * 3600.0);
  EXPECT_DOUBLE_EQ(world.clock().UtcSeconds(), 1000.5 + 4 * 3600.0);
  fake->Set(0);
  fake->SetOffsetMinutes(-60);
  EXPECT_DOUBLE_EQ(world.clock().LocalSeconds(), -3600.0);
}

TEST_F(Time, TheDefaultClockStartsAtTheNewYear2026) {
  double expected = 0;
  ASSERT_TRUE(ParseUtc("2026-01-01T00:00:00Z", expected));
  EXPECT_DOUBLE_EQ(world.clock().UtcSeconds(), expected);
  EXPECT_EQ(world.clock().LocalOffsetMinutes(), 0);
}

TEST_F(Time, TheSystemClockReadsTheWallClock) {
  SystemClock clock;
  // 1.7e9 seconds after 1970 falls in November 2023, a floor that a correctly set machine has
  // passed.
  EXPECT_GT(clock.UtcSeconds(), 1.7e9);
  EXPECT_GE(clock.LocalOffsetMinutes(), -14 * 60);
  EXPECT_LE(clock.LocalOffsetMinutes(), 14 * 60);
}

}  // namespace
}  // namespace coretest
