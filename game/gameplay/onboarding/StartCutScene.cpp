#include "game/gameplay/onboarding/StartCutScene.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"

// The intro is filled in later; the hooks exist so the scene and its animation events bind
// against them, and each does nothing.

void StartCutScene::Register(platform::TypeBuilder<StartCutScene>& t) {
  using S = StartCutScene;
  t.Field("player", &S::player)
      .Field("FollowGranny", &S::FollowGranny)
      .Field("GameDoors", &S::GameDoors)
      .Field("TutorialObject", &S::TutorialObject)
      .Field("StartPanel", &S::StartPanel)
      .Field("GrannyAim", &S::GrannyAim)
      .Field("CatAnim", &S::CatAnim)
      .Field("DoorAnim", &S::DoorAnim)
      .Field("FadeScreen", &S::FadeScreen)
      .Field("OpenAudio", &S::OpenAudio)
      .Field("close", &S::close)
      .Field("letter", &S::letter)
      .Field("footsteps", &S::footsteps)
      .Field("catmeow", &S::catmeow)
      .Field("granyspeak", &S::granyspeak);
  t.Op<&S::SkipCutScene>("SkipCutScene")
      .Op<&S::OpensAudio>("OpensAudio")
      .Op<&S::CloseAudio>("CloseAudio")
      .Op<&S::letterAudio>("letterAudio")
      .Op<&S::footstepAudio>("footstepAudio")
      .Op<&S::catMeowAudio>("catMeowAudio")
      .Op<&S::GrannyAudio>("GrannyAudio")
      .Op<&S::CatIdle>("CatIdle")
      .Op<&S::CatRun>("CatRun")
      .Op<&S::GrannyWalk>("GrannyWalk")
      .Op<&S::GrannyIdle>("GrannyIdle")
      .Op<&S::DoorOpen>("DoorOpen")
      .Op<&S::DoorClose>("DoorClose")
      .Op<&S::CutSceneEnd>("CutSceneEnd")
      .Op<&S::ShowCutScene>("ShowCutScene")
      .Op<&S::EnableAnimator>("EnableAnimator");
}
PLATFORM_REGISTER_COMPONENT(StartCutScene);

void StartCutScene::SkipCutScene() {}
void StartCutScene::OpensAudio() {}
void StartCutScene::CloseAudio() {}
void StartCutScene::letterAudio() {}
void StartCutScene::footstepAudio() {}
void StartCutScene::catMeowAudio() {}
void StartCutScene::GrannyAudio() {}
void StartCutScene::CatIdle() {}
void StartCutScene::CatRun() {}
void StartCutScene::GrannyWalk() {}
void StartCutScene::GrannyIdle() {}
void StartCutScene::DoorOpen() {}
void StartCutScene::DoorClose() {}
void StartCutScene::CutSceneEnd() {}
void StartCutScene::ShowCutScene() {}
void StartCutScene::EnableAnimator() {}
