// The game controller's skill effects on Mom: what each shows and plays, how long she stands, the
// reset that ends them all, and the offers the controller opens.
#include "gameplay/items/SkillTestWorld.h"

#include <gtest/gtest.h>

#include <string>

using skilltest::SkillWorld;

namespace {

// One case per skill that plays something. The pointer to member lets the single test body below
// reach that skill's own effect object on any GameManager, and `seconds` is the delay from the
// grant to the reset.
struct EffectRow {
  std::string name;
  int skill;
  std::string state;
  float seconds;
  platform::Ref<platform::GameObject> GameManager::*effect;
};

class Effects : public ::testing::TestWithParam<EffectRow> {};

TEST_P(Effects, ShowOnMomWhoStandsInTheStateUntilTheResetThenTurnsAngryAndChases) {
  const EffectRow& row = GetParam();
  SkillWorld w;
  w.Frames(1);
  w.gm->GrantReward(row.skill);
  EXPECT_TRUE(w.Shown(w.gm->*row.effect));
  // Bees are the one skill with a second object, the sounds, which the row has no field for.
  if (row.skill == 1) EXPECT_TRUE(w.Shown(w.gm->BeeSounds));
  EXPECT_EQ(w.MomState(), row.state);
  EXPECT_EQ(w.momAnim->GetFloat("MoveSpeed"), 0);
  // The two steps bracket the reset: for Fire they stop at 3.94 s, with the effect still on, and
  // then at 4.04 s, with it off.
  w.Step(row.seconds - 0.06f);
  EXPECT_TRUE(w.Shown(w.gm->*row.effect)) << "still on just before the time";
  EXPECT_EQ(w.MomState(), row.state);
  EXPECT_FALSE(w.granny->FollowPlayer);
  w.Step(0.1);
  // All the effects are checked whatever the row, since one reset serves every skill.
  EXPECT_FALSE(w.Shown(w.gm->fireEffect));
  EXPECT_FALSE(w.Shown(w.gm->BeeParticles));
  EXPECT_FALSE(w.Shown(w.gm->BeeSounds));
  EXPECT_FALSE(w.Shown(w.gm->electricEffect));
  EXPECT_EQ(w.MomState(), "AngryPointingGesture");
  EXPECT_FALSE(w.granny->FollowPlayer) << "the chase starts half a second later";
  w.Step(0.5);
  EXPECT_TRUE(w.granny->FollowPlayer);
  EXPECT_FALSE(w.Shown(w.gm->EnvVideoPickups)) << "the zones hide while she chases";
}

// The prefix names this suite Skills/Effects, which keeps it apart from the plain Effects tests
// below. The lambda ends each test's name with the row's name.
INSTANTIATE_TEST_SUITE_P(
    Skills, Effects,
    ::testing::Values(EffectRow{"Fire", 0, "FireAttack", 4, &GameManager::fireEffect},
                      EffectRow{"Bees", 1, "BeesAttack", 4.1f, &GameManager::BeeParticles},
                      EffectRow{"Electric", 2, "ElectricShok", 5, &GameManager::electricEffect}),
    [](const ::testing::TestParamInfo<EffectRow>& info) { return info.param.name; });

TEST(Effects, ASecondShotAddsItsEffectAndTheEarliestResetEndsBothAndCancelsTheLater) {
  SkillWorld w;
  w.Frames(1);
  w.gm->GrantReward(0);  // ends at 4 s
  w.Step(1);
  w.gm->GrantReward(2);  // would end at 6 s
  EXPECT_TRUE(w.Shown(w.gm->fireEffect));
  EXPECT_TRUE(w.Shown(w.gm->electricEffect));
  // Both effects show at once, but Mom has one state, and the latest skill sets it.
  EXPECT_EQ(w.MomState(), "ElectricShok");
  // Now at 4.1 s, past the first reset and well before the second would be due.
  w.Step(3.1);
  EXPECT_FALSE(w.Shown(w.gm->fireEffect));
  EXPECT_FALSE(w.Shown(w.gm->electricEffect));
  EXPECT_FALSE(w.gm->IsInvoking<&GameManager::ResetAllEffects>());
  EXPECT_EQ(w.MomState(), "AngryPointingGesture");
  w.Step(0.6);
  EXPECT_TRUE(w.granny->FollowPlayer);
  // Nothing is left to reset her again at 6 s.
  w.gm->fireEffect->SetActive(true);
  // Runs from 4.7 s to 7.2 s, so a second reset left pending for 6 s would have hidden the fire
  // again.
  w.Step(2.5);
  EXPECT_TRUE(w.Shown(w.gm->fireEffect));
}

// 3 is the glove, 4 the slot titled "Ad" and -1 lies below the range. With no reset pending
// either, Mom is not angered later.
TEST(Effects, TheGloveAndTheEmptySlotPlayNothing) {
  for (int skill : {3, 4, -1}) {
    SkillWorld w;
    w.Frames(1);
    w.gm->GrantReward(skill);
    EXPECT_FALSE(w.Shown(w.gm->fireEffect));
    EXPECT_FALSE(w.Shown(w.gm->BeeParticles));
    EXPECT_FALSE(w.Shown(w.gm->electricEffect));
    EXPECT_EQ(w.MomState(), "Idle");
    EXPECT_FALSE(w.gm->IsInvoking<&GameManager::ResetAllEffects>()) << skill;
  }
}

// `granny` and `grannyAnim` stay null on the controller here, and MomState() must not be called
// because `momAnim` is null too.
TEST(Effects, WithoutMomTheEffectsStillShowAndEnd) {
  SkillWorld w(skilltest::Options(), /*withMom=*/false);
  w.Frames(1);
  w.gm->GrantReward(1);
  EXPECT_TRUE(w.Shown(w.gm->BeeParticles));
  w.Step(4.2);
  EXPECT_FALSE(w.Shown(w.gm->BeeParticles));
}

// The open offer (2) and the running effect (0) differ, so a change to either one shows by itself.
// The pending reset must survive as well.
TEST(Offers, ResetPanelChangesNothing) {
  SkillWorld w;
  w.Frames(1);
  w.gm->ShowSpecialSkill(2);
  w.gm->GrantReward(0);
  w.gm->ResetPanel();
  EXPECT_TRUE(w.Shown(w.panelObject));
  EXPECT_EQ(w.panel->curr_Skill, 2);
  EXPECT_FALSE(w.panel->RandomSkill);
  EXPECT_EQ(w.Title(), "Electric Ball");
  EXPECT_TRUE(w.Shown(w.gm->fireEffect));
  EXPECT_TRUE(w.gm->IsInvoking<&GameManager::ResetAllEffects>());
}

TEST(Offers, WithoutAPanelNothingOpens) {
  SkillWorld w;
  // Clears the controller's reference only; the world still holds the panel object, so the test
  // can see that it stayed off.
  w.gm->SpecialEffect = nullptr;
  w.gm->ShowSpecialPanel();
  w.gm->ShowSpecialSkill(3);
  EXPECT_FALSE(w.Shown(w.panelObject));
}

}  // namespace
