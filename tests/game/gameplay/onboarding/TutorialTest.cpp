/*
 * Runs the tutorial in a small scene built from a map of stored preferences, and checks its
 * banner, arrows, step order, resume after a quit or reload, and the start of mom. The tests run a
 * first frame so that the stored state takes effect, then call the tutorial's step methods
 * directly and step the clock. Delays are checked on both sides, just before and just after they
 * are due. Results are read from the objects' active flags and from the preference keys, since
 * those keys decide where a later opening resumes.
 */
#include "gameplay/onboarding/OnboardingTestWorld.h"

#include <gtest/gtest.h>

namespace {

using onboardingtest::TutorialWorld;

// With the first message at 0 s and the second at 2 s, the checks fall at 3.7, 5.3 and 5.7 s. The
// first hide would have come at 3.5 s, and the second is due at 5.5 s.
TEST(TutorialBanner, SecondMessageTwoSecondsLaterShowsForItsOwnFullTime) {
  TutorialWorld w({{"FirstOpen", 1}, {"TutorialStatus", 2}, {"GameTut", 1}});
  w.Frame();
  w.tutorial->ShowMsg("First");
  EXPECT_TRUE(w.Banner());
  EXPECT_EQ(w.BannerText(), "First");
  w.Step(2);
  w.tutorial->ShowMsg("Second");
  EXPECT_EQ(w.BannerText(), "Second") << "the new text replaces the one showing";
  w.Step(1.7);  // past the first message's 3.5 s
  EXPECT_TRUE(w.Banner()) << "the first message's hide was cancelled";
  w.Step(1.6);  // 3.3 s after the second
  EXPECT_TRUE(w.Banner());
  EXPECT_EQ(w.BannerText(), "Second");
  w.Step(0.4);  // 3.7 s after the second
  EXPECT_FALSE(w.Banner());
}

// The checks at 3.8 s and 4.2 s leave 0.2 s on either side, so the exact frame of the hide does
// not matter.
TEST(TutorialBanner, TutorialHintShowsForFourSecondsWhileTheTutorialRuns) {
  TutorialWorld w;
  w.Frame();
  w.tutorial->ShowTutorial("Hint");
  EXPECT_EQ(w.BannerText(), "Hint");
  w.Step(3.8);
  EXPECT_TRUE(w.Banner());
  w.Step(0.4);
  EXPECT_FALSE(w.Banner());
}

TEST(TutorialBanner, AfterTheEndShowTutorialShowsNothingWhileShowMsgStillShows) {
  // Status 1 means the item has been picked. ItemThrow needs it, because from status 0 it changes
  // nothing and the tutorial would not end here.
  TutorialWorld w({{"FirstOpen", 1}, {"TutorialStatus", 1}});
  w.Frame();
  w.tutorial->ItemThrow();  // the end: "GameTut" 1, the tutorial object off
  ASSERT_EQ(w.Pref("GameTut"), 1);
  ASSERT_FALSE(w.object->activeSelf());
  w.tutorial->ShowMsg("Message");
  w.Step(1);
  w.tutorial->ShowTutorial("Hint");
  EXPECT_FALSE(w.Banner()) << "a tutorial hint after the end only hides the banner";
  EXPECT_EQ(w.BannerText(), "Message");
  // The hide of "Message" would fall due 2.5 s after this call, so the banner still showing at 3.3
  // s proves that the new message replaced that timer too.
  w.tutorial->ShowMsg("Later");
  EXPECT_TRUE(w.Banner());
  EXPECT_EQ(w.BannerText(), "Later");
  w.Step(3.3);
  EXPECT_TRUE(w.Banner());
  w.Step(0.4);
  EXPECT_FALSE(w.Banner()) << "the banner hides on time with the tutorial object off";
}

TEST(TutorialBanner, DisableTutorialHidesAndCancelsThePendingHide) {
  TutorialWorld w;
  w.Frame();
  w.tutorial->ShowMsg("One");
  // 3 s is short of the 3.5 s a message lasts, so its hide is still pending when DisableTutorial
  // is called by hand.
  w.Step(3);
  w.tutorial->DisableTutorial();
  EXPECT_FALSE(w.Banner());
  EXPECT_FALSE(w.tutorial->IsInvoking("DisableTutorial"));
}

TEST(TutorialArrows, ShowArrowHidesEveryArrowThenShowsTheTarget) {
  TutorialWorld w;
  w.Frame();
  w.arrow0->SetActive(true);
  w.arrow1->SetActive(true);
  w.tutorial->ShowArrow(w.arrow1);
  EXPECT_FALSE(w.arrow0->activeSelf());
  EXPECT_TRUE(w.arrow1->activeSelf());
  // A null target is a valid call that hides the arrows and shows none.
  w.tutorial->ShowArrow(nullptr);
  EXPECT_FALSE(w.arrow1->activeSelf());
}

// Follows one tutorial from an empty store through the start, instruction, look, move, pick and
// throw steps. Each call relies on the state the one before it left, so their order matters.
TEST(TutorialChain, FreshInstallationWalksEveryStepToTheEnd) {
  TutorialWorld w;
  w.Frame();
  EXPECT_TRUE(w.startPanel->activeSelf()) << "a first opening leaves the panels as the scene set them";
  EXPECT_EQ(w.Pref("FirstOpen"), 0);
  w.Step(1.1);
  EXPECT_EQ(w.Pref("FirstOpen"), 1) << "written 1 s after the first frame";

  w.tutorial->StartPanel();
  EXPECT_FALSE(w.startPanel->activeSelf());
  EXPECT_TRUE(w.instructionpanel->activeSelf());
  EXPECT_EQ(w.Pref("StartPanel"), 1);

  w.tutorial->InstructionPanel();
  EXPECT_FALSE(w.instructionpanel->activeSelf());
  EXPECT_TRUE(w.lookPanel->activeSelf());
  EXPECT_TRUE(w.touchPad->activeSelf());
  EXPECT_EQ(w.Pref("instPanel"), 1);

  w.tutorial->MovePanel();  // before the joystick shows: nothing
  EXPECT_EQ(w.Pref("movePanel"), 0);

  // The key is written at once, but the move panel and the joystick wait for the delay. The two
  // steps below check at 1.4 s and 1.6 s.
  w.tutorial->LookPanel();
  EXPECT_EQ(w.Pref("lookPanel"), 1);
  w.Step(1.4);
  EXPECT_TRUE(w.lookPanel->activeSelf()) << "the move step comes 1.5 s after the first look";
  EXPECT_FALSE(w.joyStick->activeSelf());
  w.Step(0.2);
  EXPECT_FALSE(w.lookPanel->activeSelf());
  EXPECT_TRUE(w.movePanel->activeSelf());
  EXPECT_TRUE(w.joyStick->activeSelf());

  w.tutorial->MovePanel();
  EXPECT_EQ(w.Pref("movePanel"), 1) << "the early move did not spend the step";
  w.Step(1.4);
  EXPECT_TRUE(w.movePanel->activeSelf());
  EXPECT_FALSE(w.OthersBtns->activeSelf());
  w.Step(0.2);
  EXPECT_FALSE(w.movePanel->activeSelf());
  EXPECT_TRUE(w.arrow0->activeSelf());
  EXPECT_TRUE(w.OthersBtns->activeSelf());
  EXPECT_TRUE(w.Banner());
  EXPECT_EQ(w.BannerText(), "Pik Any Item!");

  // The pick moves "TutorialStatus" from 0 to 1 and the throw moves it from 1 to 2. "GameTut" is a
  // separate key that turns 1 only at the end.
  w.tutorial->ItemPik();
  EXPECT_EQ(w.BannerText(), "Throw The Item On Mom!");
  EXPECT_FALSE(w.arrow0->activeSelf());
  EXPECT_TRUE(w.arrow1->activeSelf());
  EXPECT_EQ(w.Pref("TutorialStatus"), 1);

  w.tutorial->ItemThrow();
  EXPECT_FALSE(w.arrow1->activeSelf());
  EXPECT_FALSE(w.Banner());
  EXPECT_EQ(w.Pref("TutorialStatus"), 2);
  EXPECT_EQ(w.Pref("GameTut"), 1);
  EXPECT_FALSE(w.object->activeSelf());
  EXPECT_TRUE(w.joyStick->activeSelf() && w.touchPad->activeSelf() && w.OthersBtns->activeSelf())
      << "the revealed controls stay";
}

// With both keys already 1, each button still closes its own panel but opens nothing after it.
TEST(TutorialChain, EachPanelLeadsOnOnlyOnce) {
  TutorialWorld w({{"StartPanel", 1}, {"instPanel", 1}});
  w.Frame();
  w.tutorial->StartPanel();
  EXPECT_FALSE(w.startPanel->activeSelf());
  EXPECT_FALSE(w.instructionpanel->activeSelf());
  EXPECT_EQ(w.Pref("FirstOpen"), 1) << "the start panel's button writes it";
  // The start panel did not open this one, so it is switched on by hand to give InstructionPanel
  // something to close.
  w.instructionpanel->SetActive(true);
  w.tutorial->InstructionPanel();
  EXPECT_FALSE(w.instructionpanel->activeSelf());
  EXPECT_FALSE(w.lookPanel->activeSelf());
  EXPECT_FALSE(w.touchPad->activeSelf());
}

// Covers both wrong turns: a pick when the status is already 2, and a throw while it is still 0.
TEST(TutorialChain, PickAndThrowOutOfTurnChangeNothing) {
  TutorialWorld w({{"FirstOpen", 1}, {"TutorialStatus", 2}, {"GameTut", 1}});
  w.Frame();
  w.tutorial->ItemPik();
  EXPECT_FALSE(w.Banner());
  EXPECT_FALSE(w.arrow1->activeSelf());
  EXPECT_EQ(w.Pref("TutorialStatus"), 2);

  TutorialWorld fresh;
  fresh.Frame();
  fresh.tutorial->ItemThrow();  // no pick yet
  EXPECT_EQ(fresh.Pref("TutorialStatus"), 0);
  EXPECT_EQ(fresh.Pref("GameTut"), 0);
  EXPECT_TRUE(fresh.object->activeSelf());
}

struct ResumeRow {
  const char* name;
  // The stored "TutorialStatus" that the scene opens with.
  int status;
  // What must show after the first frame. The throw step resumes with its arrow but without a
  // banner, so only the pick row sets hint.
  bool arrow0, arrow1, hint;
};

class TutorialResume : public ::testing::TestWithParam<ResumeRow> {};

TEST_P(TutorialResume, OpenedBeforeShowsControlsAndTheStoredStep) {
  const ResumeRow& row = GetParam();
  // "FirstOpen" at 1 makes this a later opening, which skips the panels whatever the status is.
  TutorialWorld w({{"FirstOpen", 1}, {"TutorialStatus", row.status}});
  w.Frame();
  for (auto* panel : {w.startPanel, w.instructionpanel, w.lookPanel, w.movePanel}) EXPECT_FALSE(panel->activeSelf());
  for (auto* control : {w.touchPad, w.joyStick, w.OthersBtns}) EXPECT_TRUE(control->activeSelf());
  EXPECT_EQ(w.arrow0->activeSelf(), row.arrow0);
  EXPECT_EQ(w.arrow1->activeSelf(), row.arrow1);
  EXPECT_EQ(w.Banner(), row.hint);
  if (row.hint) {
    EXPECT_EQ(w.BannerText(), "Pik Any Item!");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TutorialResume,
                         ::testing::Values(ResumeRow{"Pick", 0, true, false, true},
                                           ResumeRow{"Throw", 1, false, true, false},
                                           ResumeRow{"Done", 2, false, false, false}),
                         adstest::RowName());

TEST(TutorialResume, QuitInTheLookStepResumesAtThePickStep) {
  // Carries the keys out of the inner scope, where the first world is destroyed before the next
  // one is built from them.
  std::map<std::string, int> stored;
  {
    TutorialWorld w;
    w.Frame();
    w.tutorial->StartPanel();
    w.tutorial->InstructionPanel();
    ASSERT_TRUE(w.lookPanel->activeSelf());
    // Quitting marks the look and move steps as done although neither was performed, which is why
    // the next opening starts at the pick step.
    w.ads.world.Quit();
    EXPECT_EQ(w.Pref("FirstOpen"), 1);
    EXPECT_EQ(w.Pref("lookPanel"), 1);
    EXPECT_EQ(w.Pref("movePanel"), 1);
    stored = w.Keys();
  }
  TutorialWorld next(stored);
  next.Frame();
  EXPECT_FALSE(next.startPanel->activeSelf());
  EXPECT_FALSE(next.lookPanel->activeSelf());
  EXPECT_TRUE(next.touchPad->activeSelf() && next.joyStick->activeSelf() && next.OthersBtns->activeSelf());
  EXPECT_TRUE(next.arrow0->activeSelf());
  EXPECT_EQ(next.BannerText(), "Pik Any Item!");
  // In a fresh run these calls would start the 1.5 s delays. Stepping 2 s gives such a delay time
  // to show itself.
  next.tutorial->LookPanel();
  next.tutorial->MovePanel();
  next.Step(2);
  EXPECT_FALSE(next.movePanel->activeSelf()) << "the look and move hints count as done";
  next.tutorial->ItemPik();
  EXPECT_EQ(next.BannerText(), "Throw The Item On Mom!");
  EXPECT_EQ(next.Pref("TutorialStatus"), 1);
}

TEST(TutorialResume, ReloadInTheSameRunSkipsThePanels) {
  TutorialWorld w;
  w.Frame();
  w.tutorial->StartPanel();
  ASSERT_TRUE(w.instructionpanel->activeSelf());
  w.Build();  // the scene again, before the tutorial's first second is up
  EXPECT_EQ(w.Pref("FirstOpen"), 1) << "the old tutorial's disable wrote it";
  EXPECT_EQ(w.Pref("lookPanel"), 1);
  EXPECT_EQ(w.Pref("movePanel"), 1);
  // The rebuilt scene has its start panel on again. The new tutorial's first frame has to hide it,
  // using the keys the old one wrote.
  ASSERT_TRUE(w.startPanel->activeSelf());
  w.Frame();
  EXPECT_EQ(Tutorial::instance.get(), w.tutorial);
  EXPECT_FALSE(w.startPanel->activeSelf());
  EXPECT_FALSE(w.instructionpanel->activeSelf());
  EXPECT_TRUE(w.touchPad->activeSelf() && w.joyStick->activeSelf() && w.OthersBtns->activeSelf());
  EXPECT_TRUE(w.arrow0->activeSelf());
  EXPECT_EQ(w.BannerText(), "Pik Any Item!");
}

// Switching the object off writes the same three keys as a quit, and must not mark the tutorial as
// finished.
TEST(TutorialLifecycle, DisablingTheObjectWritesTheLeaveState) {
  TutorialWorld w;
  w.Frame();
  w.object->SetActive(false);
  EXPECT_EQ(w.Pref("FirstOpen"), 1);
  EXPECT_EQ(w.Pref("lookPanel"), 1);
  EXPECT_EQ(w.Pref("movePanel"), 1);
  EXPECT_EQ(w.Pref("GameTut"), 0);
}

// Three separate worlds vary one condition each: tutorial finished, tutorial still running, and
// finished with mom's object switched off.
TEST(TutorialMom, FinishedTutorialStartsAnActiveMomAtTheFirstFrame) {
  TutorialWorld done({{"GameTut", 1}, {"FirstOpen", 1}, {"TutorialStatus", 2}});
  done.Frame();
  EXPECT_TRUE(done.mom->StartMove);

  TutorialWorld running({{"FirstOpen", 1}});
  running.Frame();
  EXPECT_FALSE(running.mom->StartMove) << "the tutorial starts her at its pick step";

  TutorialWorld off({{"GameTut", 1}, {"FirstOpen", 1}, {"TutorialStatus", 2}}, false);
  off.Frame();
  EXPECT_FALSE(off.mom->StartMove) << "not while her object is off";
}

TEST(TutorialMom, PickStepStartsMom) {
  TutorialWorld w({{"FirstOpen", 1}, {"instPanel", 1}, {"StartPanel", 1}});
  w.Frame();
  w.tutorial->LookPanel();
  w.Step(1.6);
  w.tutorial->MovePanel();
  EXPECT_FALSE(w.mom->StartMove);
  // Mom waits for the delayed pick step, so the move call alone leaves her still.
  w.Step(1.6);
  EXPECT_TRUE(w.mom->StartMove);
}

}  // namespace
