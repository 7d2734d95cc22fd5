// The skill shot: it waits in the paw, flies straight for Mom wherever she goes, and each touch of
// her plays its skill's effect; the scene's shots end once they have touched her.
#include "tests/game/gameplay/items/SkillTestWorld.h"

#include <gtest/gtest.h>

using platform::Vec3;
using skilltest::SkillWorld;

namespace {

GunShot* Armed(SkillWorld& w, int skill) {
  w.pd->GrantReward(skill);
  return w.pd->fireball ? w.pd->fireball->GetComponent<GunShot>() : nullptr;
}

TEST(Shot, WaitsInThePawUntilFired) {
  SkillWorld w;
  w.Frames(1);
  GunShot* shot = Armed(w, 0);
  ASSERT_TRUE(shot);
  const Vec3 before = shot->transform().position();
  w.Step(0.5);
  EXPECT_FALSE(shot->attack);
  EXPECT_EQ(shot->transform().position(), before);
  EXPECT_EQ(shot->gameObject().parent(), w.pd->spawnPoint.get());
}

TEST(Shot, HomesOnAMovingMomAtThirtyAFrameAtMostAndPlaysItsEffect) {
  SkillWorld w;
  w.Frames(1);
  GunShot* shot = Armed(w, 1);
  ASSERT_TRUE(shot);
  w.pd->FireGun();
  EXPECT_TRUE(shot->attack);
  EXPECT_EQ(shot->curr_skill, 1);
  EXPECT_EQ(shot->gameObject().parent(), nullptr) << "the shot leaves the paw";
  platform::Ref<platform::GameObject> ball = &shot->gameObject();
  // Mom runs sideways; the shot turns after her rather than flying where she was.
  Vec3 last = ball->transform().position();
  for (int frame = 0; frame < 30 && !w.Shown(w.gm->BeeParticles); ++frame) {
    w.mom->transform().SetPosition(w.mom->transform().position() + Vec3(0.1f, 0, 0));
    w.Frames(1);
    if (!ball) break;
    const Vec3 now = ball->transform().position();
    EXPECT_LE(platform::Distance(now, last), 30 * 0.02f + 1e-4f);
    last = now;
  }
  EXPECT_TRUE(w.Shown(w.gm->BeeParticles));
  EXPECT_TRUE(w.Shown(w.gm->BeeSounds));
  EXPECT_EQ(w.MomState(), "BeesAttack");
  EXPECT_GT(last.x, 0.5f) << "it followed her";
  w.Frames(1);
  EXPECT_FALSE(ball) << "the scene's shot ends once it has touched her";
}

TEST(Shot, NeverOvershootsAMomWhoStandsStill) {
  SkillWorld w;
  w.Frames(1);
  // A shot that does not end on her comes to rest at her feet.
  auto* shot = w.ShotTemplate(2, false)->GetComponent<GunShot>();
  shot->gameObject().SetActive(true);
  shot->transform().SetPosition({0, 1, 9.9f});
  shot->ThrowBox(2);
  w.Step(0.5);
  EXPECT_LT(platform::Distance(shot->transform().position(), w.mom->transform().position()), 1e-4f);
  EXPECT_TRUE(w.Shown(w.gm->electricEffect));
}

TEST(Shot, OneThatLivesOnStaysOnMomAndStunsHerAgainEachTimeItTouchesHerAnew) {
  SkillWorld w;
  w.Frames(1);
  auto* shot = w.ShotTemplate(0, false)->GetComponent<GunShot>();
  shot->gameObject().SetActive(true);
  shot->transform().SetPosition({0, 1, 8});
  shot->ThrowBox(0);
  w.Step(0.3);
  ASSERT_EQ(w.MomState(), "FireAttack");
  w.Step(4);  // the effect ends; the shot sits in her
  EXPECT_FALSE(w.Shown(w.gm->fireEffect));
  // She steps out of it and it catches her up: a new touch, a new effect.
  shot->attack = false;
  w.mom->transform().SetPosition({0, 0, 20});
  w.Frames(2);
  shot->attack = true;
  w.Step(1);
  EXPECT_TRUE(w.Shown(w.gm->fireEffect));
  EXPECT_EQ(w.MomState(), "FireAttack");
}

TEST(Shot, WithoutMomItStaysWhereItWasFired) {
  SkillWorld w(skilltest::Options(), /*withMom=*/false);
  w.Frames(1);
  GunShot* shot = Armed(w, 0);
  ASSERT_TRUE(shot);
  w.pd->FireGun();
  const Vec3 at = shot->transform().position();
  w.Step(1);
  EXPECT_TRUE(shot->attack);
  EXPECT_EQ(shot->transform().position(), at);
}

}  // namespace
