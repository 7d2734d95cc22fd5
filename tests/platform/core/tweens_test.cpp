// Tweens: easing, delay, duration 0, completion, targets dying, overlapping tweens, shakes.

#include "tests/platform/core/CoreTestSupport.h"

namespace coretest {
namespace {

// A minimal component with one number to animate. The float tweens reach it through a getter and a
// setter and are tied to it as their owner.
class Gauge : public Component {
 public:
  float fill = 0;
};
PLATFORM_REGISTER_COMPONENT(Gauge);

class Tweens : public CoreTest {
 protected:
  // The base class is constructed before this member, so the world already exists when the
  // initializer uses it.
  GameObject* o = world.CreateObject("O");
  // O has no parent, so its local position is also its world position.
  Vec3 pos() const { return o->transform().localPosition(); }
};

TEST_F(Tweens, TheDefaultEasingIsOutQuad) {
  int done = 0;
  TweenLocalPositionAxis(*o, 0, 10, 1.0f, {.onComplete = [&] { ++done; }});
  Frames(5);  // half way: 1 - (1 - 0.5)^2 = 0.75
  EXPECT_NEAR(pos().x, 7.5f, 1e-3f);
  EXPECT_EQ(done, 0);
  Frames(5);
  // The comparison is exact: the last write is the end value itself and not an interpolated value
  // close to it.
  EXPECT_EQ(pos().x, 10.0f) << "lands exactly on the end value";
  EXPECT_EQ(done, 1);
  // Running on proves that the completion fires once and that a finished tween is dropped from the
  // count.
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(world.tweens().Count(), 0u);
}

// The shared contract of the curves is that 0 maps to 0 and 1 to 1; in between they may leave that
// range. The tolerance matters for the exponential curves, whose plain formula gives 2^-10, about
// 0.00098, at the start.
TEST_F(Tweens, TheStandardEasingsStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InExpo, Ease::OutExpo,
                 Ease::InBack, Ease::OutBack, Ease::OutBounce}) {
    EXPECT_NEAR(EaseValue(e, 0), 0.0f, 1e-3f) << static_cast<int>(e);
    EXPECT_NEAR(EaseValue(e, 1), 1.0f, 1e-3f) << static_cast<int>(e);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
  // InBack goes below 0 early on, so a setter can receive values outside the span from start to
  // end.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "backs up first";
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 2.0f), 1.0f) << "progress is clamped";
}

// The start value is read when the delay ends, not at the request. From 4 to 10 is a way of 6, so
// half of the linear second gives 4 + 3 = 7.
TEST_F(Tweens, ADelayedTweenTakesItsStartValueWhenTheDelayIsOver) {
  TweenLocalPositionAxis(*o, 0, 10, 1.0f, {.delay = 0.5f, .ease = Ease::Linear});
  Frames(3);
  EXPECT_EQ(pos().x, 0.0f) << "nothing moves during the delay";
  o->transform().SetLocalPosition({4, 0, 0});  // moved by someone else meanwhile
  Frames(2);                                   // delay over at 0.5 s
  EXPECT_NEAR(pos().x, 4.0f, 1e-3f);
  Frames(5);
  EXPECT_NEAR(pos().x, 7.0f, 1e-3f) << "from 4, not from 0";
  // These frames complete 0.5 s of delay and 1 s of tween in exactly 15 frames. The step 0.1 has
  // no exact binary form, so the summed delay must not slip by a frame through rounding.
  Frames(5);
  EXPECT_EQ(pos().x, 10.0f) << "a delay of five frames of 0.1 s is over after the fifth";
}

// A step of 0.1 s uses up the 0.05 s delay and has 0.05 s left. That is 5% of the way to 10, so x
// is 0.5 and not 0.
TEST_F(Tweens, TheTimeLeftOverFromTheDelayCountsTowardTheTween) {
  TweenLocalPositionAxis(*o, 0, 10, 1.0f, {.delay = 0.05f, .ease = Ease::Linear});
  world.Step(0.1f);
  EXPECT_NEAR(pos().x, 0.5f, 1e-3f);
}

// With no duration and no delay the end value is written and onComplete runs inside the request
// itself, before the id is returned. A callback must therefore not rely on the variable that
// receives the id.
TEST_F(Tweens, DurationZeroCompletesAtOnce) {
  o->transform().SetLocalEulerAngles({30, 40, 50});
  o->transform().SetLocalPosition({1, 2, 3});
  int done = 0;
  TweenId id = TweenLocalRotation(*o, Vec3(0), 0, {.onComplete = [&] { ++done; }});
  TweenLocalPosition(*o, Vec3(0), 0);
  EXPECT_TRUE(SameRotation(o->transform().localRotation(), Identity()));
  EXPECT_EQ(pos(), Vec3(0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(world.tweens().IsActive(id));
  world.Step(0.1f);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, DurationZeroWithADelayCompletesWhenTheDelayIsOver) {
  int done = 0;
  // A delay keeps even a tween without duration waiting: the first 0.1 s leaves the scale at 1,
  // and the second ends the delay and completes it.
  TweenLocalScale(*o, Vec3(3), 0, {.delay = 0.2f, .onComplete = [&] { ++done; }});
  world.Step(0.1f);
  EXPECT_EQ(o->transform().localScale(), Vec3(1));
  world.Step(0.1f);
  EXPECT_EQ(o->transform().localScale(), Vec3(3));
  EXPECT_EQ(done, 1);
}

// The 20 frames after the Destroy are longer than the tween's duration, so a tween that lived on
// would have completed and counted here.
TEST_F(Tweens, ATweenDiesSilentlyWithItsTarget) {
  int done = 0;
  TweenId id = TweenLocalPosition(*o, Vec3(10), 1.0f, {.onComplete = [&] { ++done; }});
  Frames(2);
  world.Destroy(o);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(world.tweens().IsActive(id));
  EXPECT_EQ(world.tweens().Count(), 0u);
}

TEST_F(Tweens, AFloatPropertyTweenDiesWithTheComponentThatOwnsIt) {
  Gauge* g = world.CreateObject("Image")->AddComponent<Gauge>();
  int done = 0;
  // The lambdas hold a plain pointer to the gauge. Passing the gauge as the owner is what ends the
  // tween in time; the object "Image" itself lives on.
  TweenFloat(world, *g, [g] { return g->fill; }, [g](float v) { g->fill = v; }, 1.0f, 1.0f,
             {.ease = Ease::Linear, .onComplete = [&] { ++done; }});
  Frames(5);
  EXPECT_NEAR(g->fill, 0.5f, 1e-3f);
  world.DestroyImmediate(g);
  Frames(10);  // would write into a destroyed component if it ran on
  EXPECT_EQ(done, 0);
  EXPECT_EQ(world.tweens().Count(), 0u);
}

// HasTarget answers per component, by its life token, from the request through the delay to the
// end. The whole tween takes 0.5 s + 1 s = 15 frames, so it still runs after 10 and is over after
// 16.
TEST_F(Tweens, ATargetIsTweenedFromItsRequestUntilItsLastTweenEnds) {
  Gauge* g = world.CreateObject("Image")->AddComponent<Gauge>();
  Gauge* other = world.CreateObject("Other")->AddComponent<Gauge>();
  EXPECT_FALSE(world.tweens().HasTarget(g->Life().get()));
  TweenFloat(world, *g, [g] { return g->fill; }, [g](float v) { g->fill = v; }, 1.0f, 1.0f, {.delay = 0.5f});
  EXPECT_TRUE(world.tweens().HasTarget(g->Life().get())) << "asked for, still in its delay";
  EXPECT_FALSE(world.tweens().HasTarget(other->Life().get()));
  Frames(10);
  EXPECT_TRUE(world.tweens().HasTarget(g->Life().get()));
  Frames(6);
  EXPECT_FALSE(world.tweens().HasTarget(g->Life().get()));
}

TEST_F(Tweens, KillingWithCompletionAfterTheTargetIsGoneWritesNothing) {
  Gauge* g = world.CreateObject("Image")->AddComponent<Gauge>();
  int writes = 0, done = 0;
  // This setter only counts and never touches the gauge, so a write that came too late would be
  // seen as a second count.
  TweenId id = TweenFloat(world, *g, [g] { return g->fill; }, [&](float) { ++writes; }, 1.0f, 1.0f,
                          {.onComplete = [&] { ++done; }});
  world.Destroy(g);
  Frames(1);  // the tween still ran this frame; the component's memory goes at its end
  // Killing with completion normally writes the end value and calls onComplete. With the owner
  // gone it may do neither, so the single write is the one from the last frame.
  world.tweens().Kill(id, true);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(done, 0);
}

// An axis tween changes only its own component of the vector. If it wrote back a whole stored
// vector, the x and y tweens would undo each other.
TEST_F(Tweens, TwoTweensOnOneObjectRunSideBySide) {
  TweenLocalPositionAxis(*o, 0, 5, 1.0f);
  TweenLocalPositionAxis(*o, 1, 3, 0.5f);
  Frames(10);
  EXPECT_TRUE(Near(pos(), {5, 3, 0}));
}

TEST_F(Tweens, OverlappingTweensOnOnePropertyBothRunAndTheLaterOneHasTheLastWord) {
  // The punch glove's jab: scale z up to 6 over 0.15 s; after 0.05 s back to 0.2 over 0.15 s, overlapping.
  int up = 0, down = 0;
  TweenLocalScaleAxis(*o, 2, 6, 0.15f, {.onComplete = [&] { ++up; }});
  // This tween starts from the scale it finds after its delay and ends at 0.2 s, 0.05 s after the
  // first, so the final value is its 0.2.
  TweenId back = TweenLocalScaleAxis(*o, 2, 0.2f, 0.15f, {.delay = 0.05f, .onComplete = [&] { ++down; }});
  world.Step(0.05f);
  float afterUp = o->transform().localScale().z;
  // One third of the way with the default easing is 1 - (2/3)^2 = 5/9, so z is about 1 + 5 * 5/9 =
  // 3.78 here.
  EXPECT_GT(afterUp, 1.0f);
  world.Step(0.05f);
  EXPECT_TRUE(world.tweens().IsActive(back));
  EXPECT_LT(o->transform().localScale().z, 6.0f);
  for (int i = 0; i < 10; ++i) world.Step(0.05f);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 1);
  EXPECT_NEAR(o->transform().localScale().z, 0.2f, 1e-5f);
  EXPECT_EQ(o->transform().localScale().x, 1.0f);
}

// The completion requests a new tween while the tweens are being stepped, so adding one at that
// moment must be possible. Both together need 0.15 + 0.05 + 0.15 = 0.35 s of the 0.5 s run.
TEST_F(Tweens, ACompletionCanChainTheNextTween) {
  int steps = 0;
  TweenLocalScaleAxis(*o, 2, 6, 0.15f, {.onComplete = [&] {
    ++steps;
    TweenLocalScaleAxis(*o, 2, 0.2f, 0.15f, {.delay = 0.05f, .onComplete = [&] { ++steps; }});
  }});
  for (int i = 0; i < 10; ++i) world.Step(0.05f);
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(o->transform().localScale().z, 0.2f, 1e-5f);
}

// A time scale of 0 freezes a tween without ending it. At 0.5, ten frames of 0.1 s count as 0.5 s,
// which is half of the way.
TEST_F(Tweens, TweensFollowTheTimeScale) {
  TweenLocalPositionAxis(*o, 0, 10, 1.0f, {.ease = Ease::Linear});
  world.SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(pos().x, 0.0f);
  world.SetTimeScale(0.5f);
  Frames(10);
  EXPECT_NEAR(pos().x, 5.0f, 1e-3f);
}

TEST_F(Tweens, KillStopsWhereItIsOrCompletes) {
  int done = 0;
  TweenId a = TweenLocalPositionAxis(*o, 0, 10, 1.0f, {.ease = Ease::Linear, .onComplete = [&] { ++done; }});
  TweenId b = TweenLocalPositionAxis(*o, 1, 10, 1.0f, {.ease = Ease::Linear, .onComplete = [&] { ++done; }});
  Frames(2);
  // A plain Kill leaves x at 2 and calls nothing. With true, y jumps to its end value and the
  // completion runs, so done is 1 from the second tween alone.
  world.tweens().Kill(a);
  world.tweens().Kill(b, true);
  EXPECT_NEAR(pos().x, 2.0f, 1e-3f);
  EXPECT_EQ(pos().y, 10.0f);
  EXPECT_EQ(done, 1);
  Frames(10);
  EXPECT_NEAR(pos().x, 2.0f, 1e-3f);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, ATweenThatKillsItselfFromItsSetterStops) {
  Gauge* g = o->AddComponent<Gauge>();
  TweenId self = 0;
  int writes = 0;
  // The setter captures self by reference because the id is known only once TweenFloat has
  // returned. The kill happens inside the tween's own step, and no third write may follow.
  self = TweenFloat(world, *g, [g] { return g->fill; }, [&](float v) {
    g->fill = v;
    if (++writes == 2) world.tweens().Kill(self);
  }, 1.0f, 1.0f);
  Frames(6);
  EXPECT_EQ(writes, 2);
  EXPECT_FALSE(world.tweens().IsActive(self));
}

TEST_F(Tweens, TheWholeVectorTweensReachTheirTargets) {
  TweenLocalPosition(*o, {1, 2, 3}, 0.5f);
  TweenLocalScale(*o, {2, 2, 2}, 0.5f);
  // The rotation target is given as Euler angles in degrees and must end at the same rotation that
  // FromEuler builds from them.
  TweenLocalRotation(*o, {0, 90, 0}, 0.5f);
  Frames(5);
  EXPECT_TRUE(Near(pos(), {1, 2, 3}));
  EXPECT_TRUE(Near(o->transform().localScale(), Vec3(2)));
  EXPECT_TRUE(SameRotation(o->transform().localRotation(), FromEuler({0, 90, 0})));
}

TEST_F(Tweens, ACameraShakeMovesAboutAndEndsOnTheStartPlacement) {
  GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().SetLocalPosition({0, 5, -10});
  cam->transform().SetLocalEulerAngles({20, 0, 0});
  Quat startRot = cam->transform().localRotation();
  // In this test pos names the settings and hides the fixture's method, so positions are read
  // through the camera.
  ShakeSettings pos{.duration = 0.25f, .strength = 3, .vibrato = 10, .randomness = 90, .fadeOut = true};
  ShakeSettings rot{.duration = 0.25f, .strength = 90, .vibrato = 10, .randomness = 90, .fadeOut = true};
  int done = 0;
  ShakePosition(*cam, pos, {.onComplete = [&] { ++done; }});
  ShakeRotation(*cam, rot);
  float furthest = 0;
  // Twelve steps of 0.02 s make 0.24 s, just short of the 0.25 s duration. The whole loop runs
  // inside the shake, and the single step after it ends it.
  for (int i = 0; i < 12; ++i) {
    world.Step(0.02f);
    furthest = std::max(furthest, Distance(cam->transform().localPosition(), {0, 5, -10}));
    // The strength is a limit: the camera is never further than 3 from its start position, apart
    // from rounding.
    EXPECT_LE(Distance(cam->transform().localPosition(), {0, 5, -10}), 3.0f + 1e-3f);
  }
  EXPECT_GT(furthest, 0.1f) << "it did shake";
  world.Step(0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Near(cam->transform().localPosition(), {0, 5, -10}, 1e-5f));
  EXPECT_TRUE(SameRotation(cam->transform().localRotation(), startRot, 1e-3f));
  EXPECT_EQ(world.tweens().Count(), 0u);
}

TEST_F(Tweens, ShakePointsStartAndEndAtZeroAndFade) {
  // A fixed seed makes the random points the same on each run.
  Random random(7);
  ShakeSettings s{.duration = 1, .strength = 2, .vibrato = 10, .randomness = 90, .fadeOut = true};
  auto points = ShakePoints(random, s);
  // The assertion stops the test before the points are indexed, since points[1] and the last but
  // one need something between the two zero ends.
  ASSERT_GE(points.size(), 3u);
  EXPECT_EQ(points.front(), Vec3(0));
  EXPECT_EQ(points.back(), Vec3(0));
  EXPECT_GT(glm::length(points[1]), glm::length(points[points.size() - 2]));
  // Exact zeros at both ends let a shaken object return to its start placement without a
  // remainder.
  EXPECT_EQ(SampleShake(points, 1.0f), Vec3(0));
  EXPECT_EQ(SampleShake(points, 0.0f), Vec3(0));
}

}  // namespace
}  // namespace coretest
