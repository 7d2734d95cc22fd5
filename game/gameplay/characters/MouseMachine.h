#pragma once
// Complete: the other gameplay files build against this.
// The mouse house mini-game: its door opens and the toy mice scurry until the time is over, then
// they go home and the door closes.
#include "platform/core/World.h"

#include <vector>

namespace platform {
class Animator;
class Text;
}  // namespace platform

class MouseMachine : public platform::Component {
 public:
  static constexpr float kRoundSeconds = 45;
  static constexpr float kReleaseDelay = 0.2f;
  static constexpr float kDoorCloseDelay = 0.7f;

  static void Register(platform::TypeBuilder<MouseMachine>& t);

  platform::Ref<platform::Animator> anim;  // the door, bool "isOpen"
  bool isPlaying = false;
  std::vector<platform::Ref<platform::GameObject>> Mouse;
  platform::Ref<platform::GameObject> PlayBtn, TutorialPanel, InGame;
  platform::Ref<platform::Text> TimerTxt;
  float Playtime = 45;
  platform::Ref<platform::GameObject> Particles;

  void Update() override;

  void PlayBtnStatus(bool en);
  void PlayGame();
  void StartGame();
  void MouseMove();
  void StopGame();
  void DoorClose();
};
