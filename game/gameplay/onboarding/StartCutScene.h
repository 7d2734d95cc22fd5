#pragma once
// Complete: the other gameplay files build against this.
// The intro of an installation's first play: a fade, then an animation whose events call the
// hooks below; its end switches the objects of play on.
#include "platform/core/World.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

class StartCutScene : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<StartCutScene>& t);

  platform::Ref<platform::GameObject> player, FollowGranny, GameDoors, TutorialObject, StartPanel;
  platform::Ref<platform::Animator> GrannyAim, CatAnim, DoorAnim;
  platform::Ref<platform::GameObject> FadeScreen;
  platform::Ref<platform::AudioSource> OpenAudio, close, letter, footsteps, catmeow, granyspeak;

  void Start() override;

  void SkipCutScene();
  void OpensAudio();
  void CloseAudio();
  void letterAudio();
  void footstepAudio();
  void catMeowAudio();
  void GrannyAudio();
  void CatIdle();
  void CatRun();
  void GrannyWalk();
  void GrannyIdle();
  void DoorOpen();
  void DoorClose();
  void CutSceneEnd();

 private:
  void ShowCutScene();
  void EnableAnimator();
  // The end state: the objects of play on, in order, then the intro's own object off.
  void SwitchOnPlay();

  platform::Ref<platform::Animator> anim;  // on the intro's own object
};
