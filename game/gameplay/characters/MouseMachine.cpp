/*
 * Runs one timed round of the toy. PlayGame puts up the instructions and sets isPlaying, StartGame
 * opens the door and queues MouseMove, and Update counts Playtime down until it hands over to
 * StopGame, which resets the mice and queues DoorClose. isPlaying ties these together: it gates
 * the countdown, the play button and the opening of the door.
 */
#include "game/gameplay/characters/MouseMachine.h"

#include "game/gameplay/characters/Mouse.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"

void MouseMachine::Register(platform::TypeBuilder<MouseMachine>& t) {
  using M = MouseMachine;
  t.Field("anim", &M::anim)
      .Field("isPlaying", &M::isPlaying)
      .Field("Mouse", &M::Mouse)
      .Field("PlayBtn", &M::PlayBtn)
      .Field("TutorialPanel", &M::TutorialPanel)
      .Field("InGame", &M::InGame)
      .Field("TimerTxt", &M::TimerTxt)
      .Field("Playtime", &M::Playtime)
      .Field("Particles", &M::Particles);
  // Invoke and CancelInvoke name MouseMove and DoorClose by string, so the strings there have to
  // keep matching these.
  t.Op<&M::PlayBtnStatus>("PlayBtnStatus")
      .Op<&M::PlayGame>("PlayGame")
      .Op<&M::StartGame>("StartGame")
      .Op<&M::MouseMove>("MouseMove")
      .Op<&M::StopGame>("StopGame")
      .Op<&M::DoorClose>("DoorClose");
}
PLATFORM_REGISTER_COMPONENT(MouseMachine);

void MouseMachine::PlayBtnStatus(bool en) { gamecore::Show(PlayBtn, en && !isPlaying); }

void MouseMachine::PlayGame() {
  gamecore::Show(PlayBtn, false);
  gamecore::Show(Particles, false);
  // The clock runs from here, not from StartGame, so time spent on the instructions comes out of
  // the 45 s.
  isPlaying = true;
  gamecore::Show(TutorialPanel, true);
}

// The time can run out while the instructions are still up; a start after that only closes them,
// or the door would open on mice that nothing calls home.
void MouseMachine::StartGame() {
  gamecore::Show(TutorialPanel, false);
  if (!isPlaying) return;
  gamecore::Show(InGame, true);
  if (anim) anim->SetBool("isOpen", true);
  Invoke("MouseMove", kReleaseDelay);
}

void MouseMachine::MouseMove() {
  for (auto& entry : Mouse)
    if (auto* mouse = entry ? entry->GetComponent<::Mouse>() : nullptr) mouse->MouseMoveStart();
}

void MouseMachine::Update() {
  if (!isPlaying) return;
  Playtime -= world().deltaTime();
  gamecore::SetText(TimerTxt, platform::FormatTimer(Playtime));
  if (Playtime <= 0) {
    // Cleared before StopGame, or Update would call it again next frame and queue another
    // DoorClose.
    isPlaying = false;
    StopGame();
  }
}

void MouseMachine::StopGame() {
  // A stop within 0.2 s of the start would otherwise release the mice after their reset.
  CancelInvoke("MouseMove");
  // PlayGame does not set the time, so the next round relies on this refill.
  Playtime = kRoundSeconds;
  gamecore::SetText(TimerTxt, platform::FormatTimer(kRoundSeconds));
  gamecore::Show(InGame, false);
  for (auto& entry : Mouse)
    if (auto* mouse = entry ? entry->GetComponent<::Mouse>() : nullptr) mouse->ResetMouse();
  Invoke("DoorClose", kDoorCloseDelay);
}

void MouseMachine::DoorClose() {
  if (anim) anim->SetBool("isOpen", false);
  isPlaying = false;
  gamecore::Show(Particles, true);
}
