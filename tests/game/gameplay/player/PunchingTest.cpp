// The glove: the stretch, the hit on Mom or on anything else, the hide, and a punch that comes
// while one is under way or after the glove was hidden.
#include "tests/game/gameplay/items/SkillTestWorld.h"

#include <gtest/gtest.h>

using skilltest::SkillWorld;

namespace {

// Local z scale of the stretching part: 0.2 at rest and about 6 when fully out, the two values the
// first test checks.
float StretchZ(const SkillWorld& w) { return w.stretch->transform().localScale().z; }

// The waits add up to a timeline from the call: no hit at 0.08 s, a hit by 0.12 s, glove still
// shown at 0.32 s, hidden by 0.38 s.
TEST(Punch, AtMomStretchesHitsHerWithHitPunchAndHerReactionThenHides) {
  SkillWorld w;
  w.Frames(1);
  w.pd->GrantReward(3);
  ASSERT_TRUE(w.Shown(w.glove));
  platform::LogCapture log;
  w.core.audio->Mark();
  w.punching->Attack(true);
  EXPECT_TRUE(log.Contains("Attack Punch"));
  EXPECT_TRUE(w.punching->isAttack);
  w.Step(0.08);
  EXPECT_EQ(w.punchFx->playCount(), 0);
  EXPECT_GT(StretchZ(w), 1);
  w.Step(0.04);
  EXPECT_EQ(w.punchFx->playCount(), 1);
  EXPECT_EQ(w.core.Played("punchSound"), 1);
  EXPECT_EQ(w.MomState(), "HitPunch");
  EXPECT_TRUE(w.Shown(w.granny->SpecialHit)) << "her punch reaction";
  // Read at 0.12 s, so the stretch must slow down towards its end: a steady one from 0.2 to 6 over
  // 0.15 s would stand at only 4.84, outside the tolerance.
  EXPECT_NEAR(StretchZ(w), 6, 0.3f) << "fully out at 0.15 s";
  w.Step(0.2);
  EXPECT_TRUE(w.Shown(w.glove));
  w.Step(0.06);
  EXPECT_FALSE(w.Shown(w.glove)) << "hidden 0.25 s after the hit";
  EXPECT_FALSE(w.punching->isAttack);
  w.Step(0.2);
  EXPECT_NEAR(StretchZ(w), 0.2f, 1e-4f) << "back after its hold and return";
  EXPECT_FALSE(w.Shown(w.gm->EnvVideoPickups)) << "a punch at Mom leaves the zones hidden";
}

TEST(Punch, AtAnythingElseRaisesDustAndBringsTheZonesBack) {
  SkillWorld w;
  w.Frames(1);
  w.pd->GrantReward(3);
  // The reward has to hide the zones first, or finding them shown after the punch would prove
  // nothing.
  ASSERT_FALSE(w.Shown(w.gm->EnvVideoPickups));
  w.core.audio->Mark();
  w.punching->Attack(false);
  w.Step(0.12);
  // This hit comes later than the one at Mom, which has landed by 0.12 s; the dust falls between
  // 0.12 s and 0.16 s.
  EXPECT_EQ(w.dustFx->playCount(), 0);
  w.Step(0.04);
  EXPECT_EQ(w.dustFx->playCount(), 1);
  EXPECT_EQ(w.punchFx->playCount(), 0);
  EXPECT_EQ(w.core.Played("punchSound"), 1);
  EXPECT_TRUE(w.Shown(w.gm->EnvVideoPickups));
  EXPECT_EQ(w.MomState(), "Idle");
  EXPECT_FALSE(w.Shown(w.granny->SpecialHit));
  w.Step(0.26);
  EXPECT_FALSE(w.Shown(w.glove));
}

TEST(Punch, OneWhileThePreviousIsUnderWayIsIgnored) {
  SkillWorld w;
  w.Frames(1);
  w.pd->GrantReward(3);
  platform::LogCapture log;
  w.punching->Attack(false);
  w.Step(0.05);
  // At 0.05 s neither kind of hit has landed, so a second punch that was accepted could still
  // redirect the first one to Mom.
  w.punching->Attack(true);
  EXPECT_EQ(log.Count("Attack Punch"), 1);
  w.Step(0.5);
  EXPECT_EQ(w.dustFx->playCount(), 1);
  EXPECT_EQ(w.punchFx->playCount(), 0) << "the second punch never reaches Mom";
}

TEST(Punch, HidingTheGloveCancelsItsPendingCallsAndTheNextPunchStartsAfresh) {
  SkillWorld w;
  w.Frames(1);
  w.pd->GrantReward(3);
  w.punching->Attack(true);
  w.Step(0.04);
  // Hidden at 0.04 s, before the hit is due. The flag has to clear at once, because a punch is
  // ignored while another is under way.
  w.glove->SetActive(false);
  EXPECT_FALSE(w.punching->isAttack);
  EXPECT_FALSE(w.punching->IsInvoking());
  w.Step(0.5);
  EXPECT_EQ(w.punchFx->playCount(), 0);
  EXPECT_NE(w.MomState(), "HitPunch");

  w.pd->GrantReward(3);
  platform::LogCapture log;
  w.punching->Attack(false);
  EXPECT_TRUE(log.Contains("Attack Punch"));
  w.Step(0.2);
  EXPECT_EQ(w.dustFx->playCount(), 1);
}

TEST(Punch, AtMomWithoutMomStillHidesTheGlove) {
  SkillWorld w(skilltest::Options(), /*withMom=*/false);
  w.Frames(1);
  w.pd->GrantReward(3);
  w.punching->Attack(true);
  // 0.4 s outlasts the hit and the 0.25 s before the hide, so a hit that stopped short on the
  // absent Mom would leave the glove showing.
  w.Step(0.4);
  EXPECT_EQ(w.punchFx->playCount(), 1);
  EXPECT_FALSE(w.Shown(w.glove));
}

}  // namespace
