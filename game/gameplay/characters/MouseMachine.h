#pragma once
// Complete: the other gameplay files build against this.
// The mouse house mini-game: its door opens and the toy mice scurry until the time is over.
// Filled in later; the operations are declared and do nothing yet.
#include "platform/core/World.h"

#include <vector>

namespace platform {
class Animator;
class Text;
}  // namespace platform

class MouseMachine : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<MouseMachine>& t);

  platform::Ref<platform::Animator> anim;  // the door, bool "isOpen"
  bool isPlaying = false;
  std::vector<platform::Ref<platform::GameObject>> Mouse;
  platform::Ref<platform::GameObject> PlayBtn, TutorialPanel, InGame;
  platform::Ref<platform::Text> TimerTxt;
  float Playtime = 45;
  platform::Ref<platform::GameObject> Particles;

  void PlayBtnStatus(bool en);
  void PlayGame();
  void StartGame();
  void MouseMove();
  void StopGame();
  void DoorClose();
};
