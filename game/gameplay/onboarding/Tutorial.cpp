/*
 * Leads a new player through the start, instruction, look and move panels, then through the first
 * pick and throw, and shows short banner messages. Progress is kept in preferences rather than in
 * fields, so it survives a reload and a repeated call does not advance a step twice. Look and move
 * continue through timers, and MoveJoy opens the pick hint. ItemPik and ItemThrow then take
 * "TutorialStatus" from 0 to 1 to 2, and EndTutorial stores "GameTut" and switches the object off.
 */
#include "game/gameplay/onboarding/Tutorial.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kMsgSeconds = 3.5f;       // ShowMsg: every message
constexpr float kTutorialSeconds = 4.0f;  // ShowTutorial: a tutorial hint
constexpr float kOpenStateDelay = 1.0f;   // "FirstOpen" written this long after the first frame
constexpr float kHintDelay = 1.5f;        // from the first look or move to the next step

constexpr const char* kPickHint = "Pik Any Item!";
constexpr const char* kThrowHint = "Throw The Item On Mom!";

using gamecore::GetPref;
using gamecore::SetPref;
using gamecore::Show;

bool Showing(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }

// Mom starts wandering once; a Mom already moving is left as she is.
void StartMom(const platform::Ref<Granny>& granny) {
  if (granny && !granny->StartMove) granny->GrannyMoveStart();
}

}  // namespace

void Tutorial::Register(platform::TypeBuilder<Tutorial>& t) {
  using T = Tutorial;
  t.Field("granny", &T::granny)
      .Field("TutorialArrow", &T::TutorialArrow)
      .Field("joyStick", &T::joyStick)
      .Field("touchPad", &T::touchPad)
      .Field("OthersBtns", &T::OthersBtns)
      .Field("startPanel", &T::startPanel)
      .Field("instructionpanel", &T::instructionpanel)
      .Field("lookPanel", &T::lookPanel)
      .Field("movePanel", &T::movePanel)
      .Field("TutorialPanel", &T::TutorialPanel)
      .Field("TutorialTxt", &T::TutorialTxt);
  t.Op<&T::ShowMsg>("ShowMsg")
      .Op<&T::ShowTutorial>("ShowTutorial")
      .Op<&T::DisableTutorial>("DisableTutorial")
      .Op<&T::ShowArrow>("ShowArrow")
      .Op<&T::ItemPik>("ItemPik")
      .Op<&T::ItemThrow>("ItemThrow")
      .Op<&T::StartPanel>("StartPanel")
      .Op<&T::InstructionPanel>("InstructionPanel")
      .Op<&T::LookPanel>("LookPanel")
      .Op<&T::MovePanel>("MovePanel")
      .Op<&T::EndTutorial>("EndTutorial")
      .Op<&T::SetOpenState>("SetOpenState")
      .Op<&T::Look>("Look")
      .Op<&T::MoveJoy>("MoveJoy");
}
PLATFORM_REGISTER_COMPONENT(Tutorial);

// The most recently created one wins.
void Tutorial::Awake() { instance = this; }

void Tutorial::Start() {
  auto& w = world();
  // Once the tutorial is done Mom moves from the start; before that she waits for MoveJoy.
  if (GetPref(w, "GameTut") == 1 && granny && granny->gameObject().activeInHierarchy()) StartMom(granny);

  // Opened before (an earlier run, or before a reload of the scene): straight to the stored step.
  if (GetPref(w, "FirstOpen") == 1) {
    // The panels are passed over and all controls come on at once, since the steps that would
    // reveal them are not replayed.
    Show(startPanel, false);
    Show(instructionpanel, false);
    Show(lookPanel, false);
    Show(movePanel, false);
    Show(touchPad, true);
    Show(joyStick, true);
    Show(OthersBtns, true);
    // 0 means nothing has been picked yet, 1 that the throw is still due, and 2 that both are done
    // and no arrow is needed. A missing key reads 0 and resumes at the pick hint.
    switch (GetPref(w, "TutorialStatus")) {
      case 0:
        ShowArrow(Arrow(0));
        ShowTutorial(kPickHint);
        break;
      case 1:
        ShowArrow(Arrow(1));
        break;
      default:
        break;
    }
  }
  // Written only after the check above, so a first run is not taken for a later one.
  Invoke<&Tutorial::SetOpenState>(kOpenStateDelay);
}

void Tutorial::OnDisable() { WriteLeaveState(); }

void Tutorial::OnApplicationQuit() { WriteLeaveState(); }

// ---- The banner ----

void Tutorial::ShowMsg(std::string msg) { ShowBanner(std::move(msg), kMsgSeconds); }

void Tutorial::ShowTutorial(std::string msg) {
  // After the tutorial, a hint is not just dropped: the banner now showing is taken down too, even
  // one from ShowMsg.
  if (GetPref(world(), "GameTut") == 1) {
    DisableTutorial();
    return;
  }
  ShowBanner(std::move(msg), kTutorialSeconds);
}

void Tutorial::DisableTutorial() {
  // Drops the pending timer, so that it cannot hide a banner shown later.
  CancelInvoke<&Tutorial::DisableTutorial>();
  Show(TutorialPanel, false);
}

void Tutorial::ShowArrow(platform::GameObject* target) {
  // All arrows go off first, so at most one of them points at a time. A null target leaves them
  // all off.
  for (auto& arrow : TutorialArrow) Show(arrow, false);
  if (target) target->SetActive(true);
}

// ---- Steps ----

void Tutorial::ItemPik() {
  auto& w = world();
  // Only the first pick advances the tutorial; later ones find 1 or 2 and return.
  if (GetPref(w, "TutorialStatus") != 0) return;
  ShowTutorial(kThrowHint);
  ShowArrow(Arrow(1));
  SetPref(w, "TutorialStatus", 1);
}

void Tutorial::ItemThrow() {
  auto& w = world();
  // A throw counts only after a counted pick.
  if (GetPref(w, "TutorialStatus") != 1) return;
  Show(Arrow(1), false);
  SetPref(w, "TutorialStatus", 2);
  // The banner and its timer are cleared before EndTutorial switches this object off.
  DisableTutorial();
  EndTutorial();
}

void Tutorial::StartPanel() {
  Show(startPanel, false);
  // Stores the opening at once instead of waiting for the timer set in Start.
  SetOpenState();
  auto& w = world();
  if (GetPref(w, "StartPanel") == 0) {
    Show(instructionpanel, true);
    SetPref(w, "StartPanel", 1);
  }
}

void Tutorial::InstructionPanel() {
  Show(instructionpanel, false);
  auto& w = world();
  if (GetPref(w, "instPanel") == 0) {
    Show(lookPanel, true);
    // The touch pad arrives together with the look panel, so the player can do what the panel
    // asks.
    Show(touchPad, true);
    SetPref(w, "instPanel", 1);
  }
}

void Tutorial::LookPanel() {
  auto& w = world();
  if (GetPref(w, "lookPanel") != 0) return;
  // Stored before the timer starts, so further looks within the 1.5 seconds do not schedule Look
  // again.
  SetPref(w, "lookPanel", 1);
  Invoke<&Tutorial::Look>(kHintDelay);
}

void Tutorial::MovePanel() {
  auto& w = world();
  // The joystick first appears in Look, or in Start on a later opening. Until it shows, a move is
  // ignored and the key stays unset for a later call.
  if (GetPref(w, "movePanel") != 0 || !Showing(joyStick)) return;
  SetPref(w, "movePanel", 1);
  Invoke<&Tutorial::MoveJoy>(kHintDelay);
}

void Tutorial::EndTutorial() {
  auto& w = world();
  if (GetPref(w, "GameTut") == 0) SetPref(w, "GameTut", 1);
  gameObject().SetActive(false);
}

// ---- Private ----

void Tutorial::SetOpenState() {
  auto& w = world();
  if (GetPref(w, "FirstOpen") == 0) SetPref(w, "FirstOpen", 1);
}

void Tutorial::Look() {
  Show(lookPanel, false);
  Show(movePanel, true);
  Show(joyStick, true);
}

void Tutorial::MoveJoy() {
  Show(movePanel, false);
  ShowArrow(Arrow(0));
  Show(OthersBtns, true);
  ShowTutorial(kPickHint);
  // Quest 0's banner waits for the move hint, which has just been hidden, so the stored quest is
  // set at this point.
  if (GameManager::instance) GameManager::instance->SetQuest(GetPref(world(), "Quest"));
  StartMom(granny);
}

void Tutorial::ShowBanner(std::string msg, float seconds) {
  // Cancels the previous banner's timer. If one message comes at 0 s and another at 2 s, the
  // second stays until 5.5 s instead of vanishing at 3.5 s.
  DisableTutorial();
  if (TutorialTxt) TutorialTxt->SetText(msg);
  Show(TutorialPanel, true);
  Invoke<&Tutorial::DisableTutorial>(seconds);
}

platform::GameObject* Tutorial::Arrow(std::size_t index) const {
  // A scene may list fewer arrows than the steps use; a missing one becomes null, which ShowArrow
  // and Show both accept.
  return index < TutorialArrow.size() ? TutorialArrow[index].get() : nullptr;
}

void Tutorial::WriteLeaveState() {
  auto& w = world();
  if (GetPref(w, "FirstOpen") == 0) SetPref(w, "FirstOpen", 1);
  // Leaving marks look and move as done even if they were not reached, so LookPanel and MovePanel
  // return at once next time, and Start resumes from "TutorialStatus" with the controls on.
  SetPref(w, "lookPanel", 1);
  SetPref(w, "movePanel", 1);
}
