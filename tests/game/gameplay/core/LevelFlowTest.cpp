// Counting targets, the survival countdown, completion through the level-up panel to the next
// quest, failure, retry and home.
#include "CoreTestWorld.h"

namespace coretest {
namespace {

// Plays quests against a stepped clock and checks what is on screen at each moment. QuestWorld
// stores a quest number, builds the world from it and runs one frame, so the quest is set up when
// a test begins; the caller's unique_ptr owns the world, and the returned pointer is valid only as
// long as that. Quests are stored from zero but shown from one, so quest 2 reads "Level 3". The
// tests call the game controller directly and step to either side of each delay, which means that
// the steps before a check decide its moment.
CoreWorld* QuestWorld(std::unique_ptr<CoreWorld>& holder, int quest, nlohmann::json keys = nlohmann::json::object()) {
  CoreOptions o;
  o.prefs = {{"FirstOpen", 1}, {"Quest", quest}};
  o.remoteKeys = std::move(keys);
  holder = std::make_unique<CoreWorld>(o);
  holder->Frame();
  return holder.get();
}

TEST(Targets, EachCountWritesTheTextLogsTheRatioAndFillsTheBarOverOneSecond) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  w.gm->AddTargetAchived();
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "1 / 3");
  // Only the start of the number is compared, because the last digits of one third as a float are
  // not worth fixing in a test.
  EXPECT_TRUE(w.ads.log.ContainsPrefix("Collect Ammount : 0.33333"));
  // Counting only starts the fill; the bar itself moves as time is stepped.
  EXPECT_FLOAT_EQ(w.gm->LevelFillBar->fillAmount(), 0);
  w.Step(0.5);
  float half = w.gm->LevelFillBar->fillAmount();
  // Both bounds are needed: the bar must have left zero but not yet reached its goal, which rules
  // out a jump.
  EXPECT_GT(half, 0.05f);
  EXPECT_LT(half, 1 / 3.0f);
  w.Step(0.6);
  EXPECT_NEAR(w.gm->LevelFillBar->fillAmount(), 1 / 3.0f, 1e-4);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->achivedIcon));
  EXPECT_FALSE(w.gm->IsInvoking("QuestComplete"));
}

TEST(Targets, TheLastTargetCompletesAndLaterOnesOnlyRaiseTheCount) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  // Starts the countdown so that its text is not "Safe" beforehand. The check below then shows
  // that reaching the target wrote it.
  w.gm->StartCalCulateSurvival();
  for (int i = 0; i < 3; ++i) w.gm->AddTargetAchived();
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "3 / 3");
  EXPECT_TRUE(w.ads.log.Contains("Collect Ammount : 1"));
  EXPECT_TRUE(CoreWorld::Shown(w.gm->achivedIcon));
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "Safe");
  // Steps of 0.4 s and 0.2 s put the two checks at 0.4 s and 0.6 s, either side of the panel's
  // delay.
  w.Step(0.4);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->LevelUp));
  w.Step(0.2);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LevelUp)) << "0.5 s after the target";

  // A fourth break while the panel is up.
  w.gm->AddTargetAchived();
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "4 / 3");
  EXPECT_FALSE(w.gm->IsInvoking("QuestComplete"));
  // Gives a second completion time to show itself, and lets the running countdown write its time
  // over "Safe".
  w.Step(1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LevelUp));
  EXPECT_NE(CoreWorld::Text(w.gm->SurvivalTxt), "Safe") << "the countdown started by the last hit goes on";
}

TEST(Targets, QuestCompleteRestartsAPanelThatIsAlreadyShown) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  w.gm->LevelUp->SetActive(true);
  int disables = 0;
  // One OnDisable on a panel that ends up shown means it was switched off and on again. Checking
  // visibility alone could not tell that from a panel left untouched.
  struct Counter : platform::Component {
    int* n = nullptr;
    void OnDisable() override { ++*n; }
  };
  auto* counter = w.gm->LevelUp->AddComponent<Counter>();
  counter->n = &disables;
  w.gm->QuestComplete();
  EXPECT_EQ(disables, 1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LevelUp));
}

TEST(Completion, DismissalLeadsToTheNextQuestAtThreeAndAHalfAndFiveAndAHalfSeconds) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 2);
  // The baseline for the check at the end: the holder has one child now and must have none once
  // the next quest is set up.
  ASSERT_EQ(w.Holder()->ChildCount(), 1u);
  for (int i = 0; i < 5; ++i) w.gm->AddTargetAchived();
  w.Step(0.6);
  ASSERT_TRUE(CoreWorld::Shown(w.gm->LevelUp));

  w.gm->DisableLevlUp();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->LevelUp));
  EXPECT_FALSE(CoreWorld::Shown(w.gm->achivedIcon));
  // Times from here count from the dismissal: checks fall at 3.4, 3.6, 5.4 and 5.6 s, around the
  // unlock at 3.5 s and the new quest at 5.5 s.
  w.Step(3.4);
  EXPECT_EQ(w.Pref("Quest"), 2);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->QuestUnlocked));
  w.Step(0.2);
  EXPECT_EQ(w.Pref("Quest"), 3) << "3.5 s after the dismissal";
  EXPECT_TRUE(CoreWorld::Shown(w.gm->QuestUnlocked));
  // The store already says 3, which would read "Level 4". The text still belongs to quest 2 for
  // the two seconds that the unlock panel shows.
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level 3") << "the new quest is not set up yet";
  w.Step(1.8);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->QuestUnlocked));
  w.Step(0.2);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->QuestUnlocked));
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level 4");
  EXPECT_EQ(CoreWorld::Text(w.gm->MissionStatement), "Hit 3 Object Tto the Mom!");
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "0 / 3");
  EXPECT_EQ(w.Holder()->ChildCount(), 0u) << "the gems went with the old holder";
  EXPECT_EQ(w.Pref("CatCoins"), 0) << "no coins for a quest";
}

TEST(Completion, SuccessAdOnReArmsThePromptAndAsksForAnInterstitial) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1, {{"SuccessAd", true}, {"AdInter", true}, {"InGameAd", true}});
  // Set before the dismissal, because that is when the prompt is armed with this interval. The
  // checks fall at 29.8 s and 30.1 s.
  w.gm->AdInterval = 30;
  w.gm->LevelUp->SetActive(true);
  w.gm->DisableLevlUp();
  EXPECT_TRUE(w.ads.log.Contains("Inters AppLovin Show Call"));
  EXPECT_TRUE(w.gm->IsInvoking("ShowInterMsg"));
  w.Step(29.8);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  w.Step(0.3);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

TEST(Completion, SuccessAdOffOrNoBoardShowsNoInterstitialAndArmsNothing) {
  // The first pass has a board on which SuccessAd was not turned on, the second has no board at
  // all. Both must end the same way.
  for (bool board : {true, false}) {
    SCOPED_TRACE(board);
    CoreOptions o;
    o.withBoard = board;
    // AdInter is on, so interstitials themselves are allowed and the missing SuccessAd is what
    // holds this one back.
    o.remoteKeys = {{"AdInter", true}};
    o.prefs = {{"FirstOpen", 1}, {"Quest", 1}};
    CoreWorld w(o);
    w.Frame();
    w.gm->LevelUp->SetActive(true);
    w.gm->DisableLevlUp();
    EXPECT_FALSE(w.ads.log.Contains("Inters AppLovin Show Call"));
    EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
    // The way to the next quest does not depend on the ad.
    EXPECT_TRUE(w.gm->IsInvoking("NewQuest"));
  }
}

TEST(Completion, ShowCompleteInterstitialCollapsesPendingPromptsIntoOne) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1, {{"InGameAd", true}});
  w.gm->AdInterval = 5;
  // Two prompts are pending, due at 1 s and 2 s. The call has to cancel both and arm a single one
  // at 5 s.
  w.gm->Invoke("ShowInterMsg", 1);
  w.gm->Invoke("ShowInterMsg", 2);
  w.gm->ShowCompleteInterstitial();
  // If either old prompt had survived, the message would be up by now. The next step reaches 5.2
  // s, past the new one.
  w.Step(3);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  w.Step(2.2);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

TEST(Completion, QuestNineNeverCompletes) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 9);
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level 10");
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "Free");
  // Nothing counts in free play; a survived chase does not count either.
  w.gm->StartCalCulateSurvival();
  // One second more than the countdown needs, so the chase is certainly survived.
  w.Step(21);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "Safe");
  EXPECT_FLOAT_EQ(w.gm->TargetAchived, 0);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->LevelUp));
}

// ---- Survival ----

TEST(Survival, TheCountdownWritesItsTimerTextAndRunsOutToSafe) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  w.gm->StartCalCulateSurvival();
  EXPECT_TRUE(w.gm->survival);
  EXPECT_FLOAT_EQ(w.gm->SurvivalTime, 20);
  w.Frame();
  // The text is rounded to the nearest second, not cut off: 19.9 reads 20, 14.4 reads 14 and 9.6
  // reads 10.
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "00:20");  // 19.9
  w.Step(5.5);
  // The time is taken off frame by frame in floats, so small errors add up and an exact comparison
  // would be too strict.
  EXPECT_NEAR(w.gm->SurvivalTime, 14.4f, 1e-3);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "00:14");
  w.Step(4.8);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "00:10");  // 9.6
  w.Step(9.3);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "00:00");  // 0.3
  // "00:00" is only the rounded 0.3 s. The chase ends when the time itself runs out, which the
  // next 0.4 s brings about.
  EXPECT_TRUE(w.gm->survival);
  w.Step(0.4);
  EXPECT_FALSE(w.gm->survival);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "Safe");
  EXPECT_FLOAT_EQ(w.gm->TargetAchived, 0) << "only quest 0 counts a survived chase";
  w.Step(1);
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "Safe") << "off until the next hit";
}

TEST(Survival, AHitDuringTheCountdownRestartsItAtTwenty) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  w.gm->StartCalCulateSurvival();
  w.Step(15);
  w.gm->StartCalCulateSurvival();
  // 34.5 s after the first hit but 19.5 s after the second. Without the restart the countdown
  // would have ended at 20 s.
  w.Step(19.5);
  EXPECT_TRUE(w.gm->survival);
  w.Step(0.6);
  EXPECT_FALSE(w.gm->survival);
}

TEST(Survival, QuestZeroCompletesOnTheFirstSurvivedChase) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 0);
  w.gm->StartCalCulateSurvival();
  // Just past the twenty seconds. The survived chase counts as the quest's one target, and the
  // panel follows half a second later as it does for a hit.
  w.Step(20.05);
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "1 / 1");
  EXPECT_EQ(CoreWorld::Text(w.gm->SurvivalTxt), "Safe");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->LevelUp));
  w.Step(0.55);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LevelUp));
}

TEST(Survival, TheMenuSceneNeverCountsDown) {
  CoreOptions o;
  o.isgamePlay = false;
  CoreWorld w(o);
  w.Frame();
  w.gm->StartCalCulateSurvival();
  w.Step(1);
  // The call sets the full time even here, but a second later nothing has been taken off it.
  EXPECT_FLOAT_EQ(w.gm->SurvivalTime, 20);
}

// ---- Failure ----

TEST(Failure, ControlsGoAtOnceTheShakeAtOneSecondAndThePanelAtThree) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  // Shown by hand first, so that the check after FailGame proves it was hidden by the call.
  w.gm->PlayerControlls->SetActive(true);
  // Compared as a difference, so vibrations from setting up the world don't matter.
  int before = w.Vibrations();
  w.gm->FailGame();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->PlayerControlls));
  EXPECT_EQ(w.Vibrations(), before + 1);
  // The checks fall at 0.9, 1.1, 1.6, 2.9 and 3.1 s after the catch, around the hit panel at 1 s
  // and the fail panel at 3 s.
  w.Step(0.9);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->HitPanel));
  w.Step(0.2);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->HitPanel));
  EXPECT_GT(w.world().tweens().Count(), 0u) << "the camera shakes";
  EXPECT_FALSE(CoreWorld::Shown(w.gm->FailPanel));
  w.Step(0.5);
  EXPECT_EQ(w.cameraObject->transform().localPosition(), platform::Vec3(0)) << "the shake ends where it began";
  w.Step(1.3);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->FailPanel));
  w.Step(0.2);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->FailPanel));
}

// Mended fault: being caught used to count as surviving the chase.
TEST(Failure, TheCatchStopsTheCountdownSoQuestZeroNeverCompletesOverTheFailPanel) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 0);
  w.gm->StartCalCulateSurvival();
  // Three seconds are left, and the fail panel also takes three. A countdown that kept running
  // would complete the quest just as that panel opens.
  w.Step(17);
  w.gm->FailGame();
  EXPECT_FALSE(w.gm->survival);
  // An item still in flight hits Mom after the catch.
  w.Step(1);
  // A late hit must not start the chase again. The 25 s that follow would be enough for a
  // restarted countdown to run out.
  w.gm->StartCalCulateSurvival();
  w.Step(25);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->FailPanel));
  EXPECT_NE(CoreWorld::Text(w.gm->SurvivalTxt), "Safe");
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "0 / 1");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->LevelUp));
}

TEST(Failure, RetryReloadsTheGameplaySceneAtFourSeconds) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  // The Ref empties itself when the controller is destroyed, which is how the test sees that the
  // scene was loaded again although its name stays the same.
  platform::Ref<GameManager> gm = w.gm;
  w.settingsPanel->SetActive(true);
  int before = w.Vibrations();
  w.gm->RetryGame();
  EXPECT_EQ(w.Vibrations(), before + 1);
  EXPECT_FALSE(w.settingsPanel->activeSelf());
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LoadingPanel));
  EXPECT_FLOAT_EQ(w.gm->fillBar->fillAmount(), 0);
  w.Step(3.9);
  ASSERT_TRUE(gm);
  float bar = w.gm->fillBar->fillAmount();
  // At 3.9 s of 5 an even fill would stand at 0.78. The bounds are loose enough not to depend on
  // the exact curve.
  EXPECT_GT(bar, 0.6f);
  EXPECT_LT(bar, 1.0f) << "the 5 s bar is not full when the scene changes";
  w.Step(0.2);
  EXPECT_FALSE(gm) << "the scene was loaded again";
  EXPECT_EQ(w.sceneManager->activeSceneName(), "Cat Main GamePlay");
  EXPECT_EQ(w.sceneManager->activeSceneIndex(), 2);
}

TEST(Failure, HomeLoadsTheMenuAtFourSeconds) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  platform::Ref<GameManager> gm = w.gm;
  w.gm->Home();
  EXPECT_TRUE(CoreWorld::Shown(w.gm->LoadingPanel));
  w.Step(3.9);
  // Loading has been showing for 3.9 s, but the old scene must stay active until the fourth
  // second.
  EXPECT_EQ(w.sceneManager->activeSceneName(), "Cat Main GamePlay");
  w.Step(0.2);
  EXPECT_FALSE(gm);
  EXPECT_EQ(w.sceneManager->activeSceneName(), "MainMenu");
}

TEST(PlayButtons, PlayGameAndStartPlay) {
  std::unique_ptr<CoreWorld> own;
  CoreWorld& w = *QuestWorld(own, 1);
  w.gm->PlayGame();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->HomeScreen));
  EXPECT_TRUE(CoreWorld::Shown(w.gm->PlayerControlls));

  w.gm->PlayerControlls->SetActive(false);
  w.gm->Tutorial->SetActive(true);
  // Found by its name in the type information instead of being called directly, so renaming the
  // operation breaks this lookup at run time rather than at compile time.
  w.gm->typeInfo().FindOperation("StartPlay")->invoke(*w.gm, {});
  EXPECT_EQ(w.Pref("GameTut"), 1);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->Tutorial));
  EXPECT_TRUE(CoreWorld::Shown(w.gm->PlayerControlls));
  // Once done, it leaves the objects alone.
  w.gm->Tutorial->SetActive(true);
  w.gm->typeInfo().FindOperation("StartPlay")->invoke(*w.gm, {});
  EXPECT_TRUE(CoreWorld::Shown(w.gm->Tutorial));
}

}  // namespace
}  // namespace coretest
