#include "game/gameplay/characters/MouseMachine.h"

#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"

// The mini-game is filled in later; the members exist so the player controller and the scene bind
// against them, and each does nothing.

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
  t.Op<&M::PlayBtnStatus>("PlayBtnStatus")
      .Op<&M::PlayGame>("PlayGame")
      .Op<&M::StartGame>("StartGame")
      .Op<&M::MouseMove>("MouseMove")
      .Op<&M::StopGame>("StopGame")
      .Op<&M::DoorClose>("DoorClose");
}
PLATFORM_REGISTER_COMPONENT(MouseMachine);

void MouseMachine::PlayBtnStatus(bool) {}
void MouseMachine::PlayGame() {}
void MouseMachine::StartGame() {}
void MouseMachine::MouseMove() {}
void MouseMachine::StopGame() {}
void MouseMachine::DoorClose() {}
