/*
 * Drives the intro through its two ways of starting and its ways of ending. A start with
 * "StartCut" at 1 goes straight to the end state; other tested values show a fade, and 2.5 s later
 * the animator is enabled. The end can come from the last animation event or from the reward of a
 * skip ad, possibly both, so it has to be repeatable. It stores the key, switches the play objects
 * on in a fixed order and hides the intro's object. The remaining tests call the animation hooks
 * directly and check the sound, state or speed each one sets.
 */
#include "gameplay/onboarding/OnboardingTestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using onboardingtest::IntroOptions;
using onboardingtest::IntroWorld;

// Compared with the list that each object's enable callback writes to, so it fixes the order as
// well as the set. The fade screen is not recorded and never appears in it.
const std::vector<std::string> kEndOrder = {"player", "FollowGranny", "GameDoors", "StartPanel", "TutorialObject"};

// Stored tells a missing key from a stored 0; both must play the intro.
struct PlayRow {
  const char* name;
  bool stored;
  int value;
};

class IntroPlays : public ::testing::TestWithParam<PlayRow> {};

TEST_P(IntroPlays, FadesThenEnablesTheAnimatorAfterTwoAndAHalfSeconds) {
  IntroOptions o;
  // The value 2 is there to show that the intro is skipped for 1 and not for just any nonzero
  // value.
  if (GetParam().stored) o.prefs = {{"StartCut", GetParam().value}};
  IntroWorld w(o);
  w.Frame();
  EXPECT_TRUE(w.FadeScreen->activeSelf());
  EXPECT_FALSE(w.anim->enabled());
  EXPECT_TRUE(w.object->activeSelf());
  EXPECT_FALSE(w.player->activeSelf() || w.TutorialObject->activeSelf() || w.StartPanel->activeSelf());
  // The checks at about 2.3 s and 2.6 s bracket the 2.5 s fade.
  w.Step(2.3);
  EXPECT_TRUE(w.FadeScreen->activeSelf());
  EXPECT_FALSE(w.anim->enabled());
  w.Step(0.3);
  EXPECT_FALSE(w.FadeScreen->activeSelf());
  EXPECT_TRUE(w.anim->enabled());
  EXPECT_EQ(w.Pref("StartCut"), GetParam().stored ? GetParam().value : 0) << "the play writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, IntroPlays,
                         ::testing::Values(PlayRow{"Missing", false, 0}, PlayRow{"Zero", true, 0},
                                           PlayRow{"Two", true, 2}),
                         adstest::RowName());

TEST(IntroEnded, LaterStartGoesStraightToTheEndStateInOrder) {
  IntroWorld w({.prefs = {{"StartCut", 1}}});
  w.Frame();
  EXPECT_EQ(w.enabledOrder, kEndOrder);
  EXPECT_TRUE(w.PlayOn());
  EXPECT_FALSE(w.object->activeSelf());
  EXPECT_FALSE(w.FadeScreen->activeSelf());
  // Waits past the 2.5 s mark, where a fade step scheduled by mistake would have enabled the
  // animator.
  w.Step(3);
  EXPECT_FALSE(w.FadeScreen->activeSelf()) << "no fade";
  EXPECT_FALSE(w.anim->enabled()) << "no animation";
}

TEST(IntroEnd, CutSceneEndWritesTheKeyAndSwitchesPlayOnInOrder) {
  IntroWorld w;
  // Lets the fade finish first, so the end is tested in the ordinary case with no timer pending.
  w.Step(3);
  w.intro->CutSceneEnd();
  EXPECT_EQ(w.Pref("StartCut"), 1);
  EXPECT_EQ(w.enabledOrder, kEndOrder);
  EXPECT_TRUE(w.PlayOn());
  EXPECT_FALSE(w.object->activeSelf());
}

TEST(IntroEnd, RunTwiceChangesNothingTheSecondTime) {
  IntroWorld w;
  w.Step(3);
  w.intro->CutSceneEnd();
  w.intro->CutSceneEnd();
  EXPECT_EQ(w.Pref("StartCut"), 1);
  // A second round of enable callbacks would leave ten names in the list instead of five.
  EXPECT_EQ(w.enabledOrder, kEndOrder) << "objects already on are not enabled again";
  EXPECT_TRUE(w.PlayOn());
  EXPECT_FALSE(w.object->activeSelf());
  EXPECT_FALSE(w.FadeScreen->activeSelf());
}

TEST(IntroSkip, AdClosingInsideTheFadeEndsTheIntroAndLeavesTheFadeToItsTimer) {
  IntroWorld w;
  w.Frame();
  ASSERT_TRUE(w.ads.max().IsInterstitialReady("max-interstitial"));
  w.intro->SkipCutScene();
  EXPECT_EQ(w.Pref("StartCut"), 0) << "the reward comes when the ad closes";
  // The ad closes after 1 s, so at 1.3 s the intro has ended while the fade still has more than a
  // second to run.
  w.Step(1.3);  // the ad shows for 1 s
  EXPECT_EQ(w.Pref("StartCut"), 1);
  EXPECT_TRUE(w.PlayOn());
  EXPECT_FALSE(w.object->activeSelf());
  EXPECT_TRUE(w.FadeScreen->activeSelf()) << "the end does not touch the fade screen";
  w.Step(1.3);  // past 2.5 s from the first frame
  EXPECT_FALSE(w.FadeScreen->activeSelf()) << "the scheduled step was not cancelled";
  // The animator's own flag is set although its object is already inactive: the timer outlives the
  // end and still runs its step.
  EXPECT_TRUE(w.anim->enabled());
}

TEST(IntroSkip, LastEventAndALateSkipRewardBothEnd) {
  IntroWorld w;
  w.Step(2.6);
  w.intro->SkipCutScene();
  // The end runs here first, while the ad is still open. The reward then runs it a second time on
  // an object that is already off.
  w.intro->CutSceneEnd();  // the last animation event
  w.Step(1.5);             // the ad closes later
  EXPECT_EQ(w.Pref("StartCut"), 1);
  EXPECT_EQ(w.enabledOrder, kEndOrder);
  EXPECT_FALSE(w.object->activeSelf());
}

TEST(IntroSkip, OfflineOrWithoutAnAdManagerDoesNothing) {
  IntroOptions offlineOptions;
  offlineOptions.online = false;
  IntroWorld offline(offlineOptions);
  offline.Frame();
  offline.intro->SkipCutScene();
  // Longer than the 1 s an ad shows, so a reward would have arrived by now.
  offline.Step(2);
  EXPECT_EQ(offline.Pref("StartCut"), 0);
  EXPECT_TRUE(offline.object->activeSelf());

  IntroOptions bareOptions;
  // The device is online this time, so the missing manager alone has to stop the skip.
  bareOptions.withManager = false;
  IntroWorld bare(bareOptions);
  bare.Frame();
  bare.intro->SkipCutScene();
  bare.Step(2);
  EXPECT_EQ(bare.Pref("StartCut"), 0);
  EXPECT_TRUE(bare.object->activeSelf());
}

TEST(IntroSkip, NoAdReadyPlaysOnAndCanBePressedAgain) {
  IntroOptions o;
  // Leaves out the 2 s that IntroWorld normally runs before the scene, during which the ads load.
  o.startUp = false;  // the networks have not loaded an ad yet
  IntroWorld w(o);
  w.Frame();
  w.intro->SkipCutScene();
  w.Step(1);
  EXPECT_EQ(w.Pref("StartCut"), 0);
  EXPECT_TRUE(w.object->activeSelf());
  // After 3 s in all an interstitial has loaded. The first press must not have left anything
  // behind that blocks the second.
  w.Step(2);
  ASSERT_TRUE(w.ads.max().IsInterstitialReady("max-interstitial"));
  w.intro->SkipCutScene();
  w.Step(1.5);
  EXPECT_EQ(w.Pref("StartCut"), 1);
}

// The hook is a member pointer, so one test body can call each of the intro's sound methods; clip
// is the name under which IntroWorld registers the matching source.
struct SoundRow {
  const char* name;
  void (StartCutScene::*hook)();
  const char* clip;
};

class IntroSounds : public ::testing::TestWithParam<SoundRow> {};

TEST_P(IntroSounds, HookPlaysItsSource) {
  IntroWorld w;
  w.Frame();
  (w.intro->*GetParam().hook)();
  w.Frame();
  EXPECT_EQ(w.Played(GetParam().clip), 1);
  // With its own clip played once, a total of 1 over all six names means the other five stayed
  // silent.
  int total = 0;
  for (const char* c : {"OpenAudio", "close", "letter", "footsteps", "catmeow", "granyspeak"}) total += w.Played(c);
  EXPECT_EQ(total, 1) << "only its own source";
}

INSTANTIATE_TEST_SUITE_P(Table, IntroSounds,
                         ::testing::Values(SoundRow{"OpensAudio", &StartCutScene::OpensAudio, "OpenAudio"},
                                           SoundRow{"CloseAudio", &StartCutScene::CloseAudio, "close"},
                                           SoundRow{"letterAudio", &StartCutScene::letterAudio, "letter"},
                                           SoundRow{"footstepAudio", &StartCutScene::footstepAudio, "footsteps"},
                                           SoundRow{"catMeowAudio", &StartCutScene::catMeowAudio, "catmeow"},
                                           SoundRow{"GrannyAudio", &StartCutScene::GrannyAudio, "granyspeak"}),
                         adstest::RowName());

TEST(IntroFigures, HooksPlayTheirStatesAndSetMomsSpeed) {
  IntroWorld w;
  w.Frame();
  // Running comes before idling, so the idle check sees a change made by CatIdle and not a state
  // the figure was already in. Mom's speed below follows the same idea: 0.2 first, then back to 0.
  w.intro->CatRun();
  EXPECT_TRUE(w.intro->CatAnim->IsInState("Arm_Cat|Run_F_IP"));
  w.intro->CatIdle();
  EXPECT_TRUE(w.intro->CatAnim->IsInState("Arm_Cat|Idle_1"));
  w.intro->DoorOpen();
  EXPECT_TRUE(w.intro->DoorAnim->IsInState("DoorsOpen"));
  w.intro->DoorClose();
  EXPECT_TRUE(w.intro->DoorAnim->IsInState("DoorsClose"));
  w.intro->GrannyWalk();
  EXPECT_FLOAT_EQ(w.intro->GrannyAim->GetFloat("MoveSpeed"), 0.2f);
  w.intro->GrannyIdle();
  EXPECT_FLOAT_EQ(w.intro->GrannyAim->GetFloat("MoveSpeed"), 0.0f);
}

}  // namespace
