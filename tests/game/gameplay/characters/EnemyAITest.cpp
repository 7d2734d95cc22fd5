// The street fighter: its reactions to the cat's distance, its idle strolls and the bat's hits.
#include "tests/game/gameplay/characters/LevelLifeTestWorld.h"

#include "game/gameplay/characters/EnemyAI.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using lifetest::LevelWorld;
using platform::Vec3;

namespace {

// A fighter wired by hand in place of a scene. The player and the animator are left unset on
// purpose, since the component finds them itself in its first frame.
struct Fighter {
  LevelWorld& w;
  platform::GameObject* object = nullptr;
  EnemyAI* ai = nullptr;
  platform::NavMeshAgent* agent = nullptr;
  platform::Animator* anim = nullptr;
  platform::Image* bar = nullptr;

  explicit Fighter(LevelWorld& world, Vec3 at = {0, 0, 0}) : w(world) {
    object = w.world.CreateObject("Enemy");
    object->transform().SetPosition(at);
    agent = object->AddComponent<platform::NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    anim = w.BoolAnimator(object, {"Idle", "Walk", "Punch", "GetHit", "Death"});
    auto* trigger = object->AddComponent<platform::CapsuleCollider>();
    trigger->isTrigger = true;
    ai = object->AddComponent<EnemyAI>();
    ai->agent = agent;
    bar = w.world.CreateObject("EnemyHealth")->AddComponent<platform::Image>();
    ai->health = bar;
    auto clip = std::make_shared<platform::AudioClip>("BatHit");
    clip->length = 0.3f;
    auto* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    ai->sound = source;
    // Runs the component's first frame, so tests start with the cat found and the first idle
    // decision already scheduled.
    w.world.Step(lifetest::kFrame);
  }

  // The cat placed so that the fighter measures exactly `d` to it, along +x.
  void PutCatAt(float d) {
    Vec3 e = object->transform().position();
    Vec3 c = e;
    c.x = e.x + d;
    // Adding d to a fractional position can round, leaving the measured distance a hair off and on
    // the wrong side of a range limit. Moving x one representable float at a time reaches the
    // exact value; from the origin no move is needed.
    for (int i = 0; i < 64 && platform::Distance(e, c) != d; ++i)
      c.x = std::nextafter(c.x, platform::Distance(e, c) < d ? std::numeric_limits<float>::infinity()
                                                             : -std::numeric_limits<float>::infinity());
    // A failure returns from this helper only, before the cat is moved; the calling test carries
    // on.
    ASSERT_EQ(platform::Distance(e, c), d);
    w.cat->transform().SetPosition(c);
  }
  // Reports the first flag set, in this order, so Punch hides a Walk or Idle left on beside it.
  // Empty when none of the three is set.
  std::string Pose() {
    if (anim->GetBool("Punch")) return "Punch";
    if (anim->GetBool("Walk")) return "Walk";
    if (anim->GetBool("Idle")) return "Idle";
    return "";
  }
};

TEST(EnemyAI, FirstFrameTakesTheCatFromTheGameControllerAndItsOwnAnimator) {
  LevelWorld w;
  Fighter f(w);
  EXPECT_EQ(f.ai->player.get(), w.cat);
  EXPECT_EQ(f.ai->anim.get(), f.anim);
  // The first idle decision is due 3 s after the start; the tolerance covers the frame already
  // run.
  EXPECT_NEAR(f.ai->nextStateTime, w.world.time().time + 3, 0.05);
}

TEST(EnemyAI, DistanceToTheCatChoosesPunchChaseOrIdle) {
  struct Case {
    float d;
    bool stopped;
    float speed;
    const char* pose;
  };
  // Exactly at each range counts as inside it; the chase stands idle once the agent is there.
  for (Case c : {Case{2, true, 0, "Punch"}, Case{1, true, 0, "Punch"}, Case{10, false, 3.5f, "Walk"},
                 Case{6, false, 3.5f, "Walk"}}) {
    LevelWorld w;
    Fighter f(w);
    f.PutCatAt(c.d);
    // Preset to the opposite of the expected value, so the check passes only if this frame wrote
    // it.
    f.agent->isStopped = !c.stopped;
    w.world.Step(lifetest::kFrame);
    EXPECT_EQ(f.agent->isStopped, c.stopped) << c.d;
    EXPECT_FLOAT_EQ(f.agent->speed, c.speed) << c.d;
    EXPECT_EQ(f.Pose(), c.pose) << c.d;
    if (!c.stopped) EXPECT_NEAR(platform::Distance(f.agent->destination(), w.cat->transform().position()), 0, 0.05f);
  }
}

TEST(EnemyAI, PunchTurnsTowardTheCatWithoutHurtingIt) {
  LevelWorld w;
  Fighter f(w);
  f.PutCatAt(1.5f);
  float before = w.healthBar->fillAmount();
  w.Run(1.0f);
  Vec3 forward = f.object->transform().forward();
  // The cat stands along +x, so facing it means forward.x near 1; 0.99 allows about 8 degrees.
  EXPECT_GT(forward.x, 0.99f);
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), before);
  EXPECT_FALSE(w.failPanel->activeSelf());
}

TEST(EnemyAI, IdleDecisionComesOncePerDelayAndOnlyWhileTheCatIsFar) {
  LevelWorld w;
  Fighter f(w);
  double due = f.ai->nextStateTime;
  w.Run(2.9f);
  EXPECT_DOUBLE_EQ(f.ai->nextStateTime, due);  // not yet due
  // 3.1 s in all, just past the 3 s delay, so one decision has been taken and the next one
  // scheduled.
  w.Run(0.2f);
  EXPECT_GT(f.ai->nextStateTime, due);
  float next = f.ai->nextStateTime;
  // The decision may fall either way, so the test accepts both and checks what belongs to the one
  // taken.
  EXPECT_TRUE(f.Pose() == "Idle" || f.Pose() == "Walk");
  if (f.Pose() == "Walk") {
    EXPECT_FLOAT_EQ(f.agent->speed, 1.5f);
    // The fighter began at the origin, so a stroll's target lies within 5 of it, with 1 to spare.
    EXPECT_LE(platform::Distance(f.ai->randomPoint, Vec3(0)), 5 + 1.0f);
  } else {
    EXPECT_TRUE(f.agent->isStopped);
  }
  // The cat comes near: chasing replaces the stroll and no decision is taken, however long.
  f.PutCatAt(5);
  // Longer than the 3 s delay, so a decision would have come due if the cat were still far away.
  w.Run(4.0f);
  EXPECT_FLOAT_EQ(f.ai->nextStateTime, next);
  EXPECT_NEAR(platform::Distance(f.agent->destination(), w.cat->transform().position()), 0, 0.05f);
}

TEST(EnemyAI, TenBatHitsEmptyItsBarAndRemoveItWithTheBat) {
  LevelWorld w;
  Fighter f(w);
  auto& audio = platform::Audio::Of(w.world);
  audio.Mark();
  // Switched on first, so that finding it inactive at the end shows the fighter's removal took it
  // along.
  w.bat->SetActive(true);
  platform::LogCapture log;
  for (int hit = 1; hit <= 10; ++hit) {
    w.Enter(f.object, w.bat);
    // Each hit takes 10 of 100 health: after the third the bar stands at 0.7 and the log says 70.
    EXPECT_NEAR(f.bar->fillAmount(), 1 - hit * 0.1f, 1e-5f) << hit;
    EXPECT_TRUE(log.Contains("PlayerHealth is " + std::to_string(100 - hit * 10))) << hit;
    EXPECT_EQ(audio.Played("BatHit"), hit);
    if (hit < 10) {
      EXPECT_TRUE(f.object->activeSelf());
      // Outlasts the hit pose, which the next test finds over by 1.04 s, so each hit meets a
      // fighter done with the last one.
      w.Run(1.1f);
    }
  }
  EXPECT_TRUE(f.object->activeSelf());  // gone at its next frame, not at the hit
  w.world.Step(lifetest::kFrame);
  EXPECT_FALSE(f.object->activeSelf());
  EXPECT_FALSE(w.bat->activeSelf());
}

TEST(EnemyAI, BatHitFlashesThePanelAndShowsTheHitPose) {
  LevelWorld w;
  Fighter f(w);
  w.Enter(f.object, w.bat);
  EXPECT_TRUE(w.hitPanel->activeSelf());
  EXPECT_TRUE(f.anim->GetBool("GetHit"));
  // The two effects end apart: the panel is off by 0.24 s while the pose still holds, and the pose
  // is off by 1.04 s.
  w.Run(0.24f);
  EXPECT_FALSE(w.hitPanel->activeSelf());
  EXPECT_TRUE(f.anim->GetBool("GetHit"));
  w.Run(0.8f);
  EXPECT_FALSE(f.anim->GetBool("GetHit"));
}

// What touches the fighter is judged by its tag: neither a ball nor the cat itself costs health,
// while the last test's bare object tagged Stick costs 10.
TEST(EnemyAI, OnlyTheStickCounts) {
  LevelWorld w;
  Fighter f(w);
  platform::GameObject* other = w.world.CreateObject("Ball");
  other->SetTag("Ball");
  w.Enter(f.object, other);
  w.Enter(f.object, w.cat);
  EXPECT_FLOAT_EQ(f.ai->PlayerHealt, 100);
  EXPECT_FALSE(w.hitPanel->activeSelf());
}

TEST(EnemyAI, WithoutTheCatOnlyTheHealthTestRuns) {
  LevelWorld w;
  // Cleared before the fighter is made, because its first frame takes the cat from here.
  w.gm->Player = nullptr;
  Fighter f(w);
  EXPECT_FALSE(f.ai->player);
  double due = f.ai->nextStateTime;
  // Runs past the 3 s at which a decision would be due; without a cat the time stays as it was.
  w.Run(4.0f);
  EXPECT_DOUBLE_EQ(f.ai->nextStateTime, due);
  // Set directly, with no hit, to show that the frame's own health test removes the fighter.
  f.ai->PlayerHealt = 0;
  w.world.Step(lifetest::kFrame);
  EXPECT_FALSE(f.object->activeSelf());
}

// Torn down in any order: the cat, its bat, the bars and the game controller may go first.
TEST(EnemyAI, DisabledAfterTheCatAndGameControllerAreGone) {
  LevelWorld w;
  Fighter f(w);
  w.world.Destroy(w.cat);
  w.world.Destroy(&w.gm->gameObject());
  w.world.Destroy(&f.bar->gameObject());
  w.world.Step(lifetest::kFrame);
  // A bare object with the tag stands in for the bat, which may have gone with the cat.
  auto* stick = w.world.CreateObject("Stick");
  stick->SetTag("Stick");
  w.Enter(f.object, stick);
  // The hit still counts with no health bar to fill and no game controller to ask.
  EXPECT_FLOAT_EQ(f.ai->PlayerHealt, 90);
  // Switching off and on runs the disable and enable callbacks while the cat, bar and controller
  // are gone.
  f.object->SetActive(false);
  f.object->SetActive(true);
  // Nothing is expected after this: getting through the teardown and one more frame is the check.
  w.world.DestroySceneObjects();
  w.world.Step(lifetest::kFrame);
}

}  // namespace
