/*
 * Chooses between the intro and immediate play from the stored "StartCut" key. On a first play the
 * fade screen goes up, a timer later enables the animator, and the animation's events call the
 * small sound and pose hooks. The last event, or the callback of a skip's ad, reaches CutSceneEnd,
 * which stores the key and switches the objects of play on. A later start goes straight to that
 * same switch.
 */
#include "game/gameplay/onboarding/StartCutScene.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "game/gameplay/core/GameplayHelpers.h"

namespace {

constexpr float kFadeSeconds = 2.5f;  // the fade screen before the animation starts

using gamecore::Show;

void Play(const platform::Ref<platform::AudioSource>& source) {
  if (source) source->Play();
}

// Names a state directly, while SetMoveSpeed below only changes a parameter and leaves the choice
// of state to the animator.
void PlayState(const platform::Ref<platform::Animator>& animator, const char* state) {
  if (animator) animator->Play(state);
}

void SetMoveSpeed(const platform::Ref<platform::Animator>& animator, float speed) {
  if (animator) animator->SetFloat("MoveSpeed", speed);
}

}  // namespace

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
  // Animation events reach the hooks through these names, so a changed string must be changed in
  // the clip too.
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

void StartCutScene::Start() {
  // Taken before the branch because EnableAnimator needs it once the fade is over.
  anim = GetComponent<platform::Animator>();
  // Any value but 1 plays the intro. A world without a preference store reads 0, so it plays the
  // intro at every start.
  if (gamecore::GetPref(world(), "StartCut") != 1) {
    ShowCutScene();
    return;
  }
  SwitchOnPlay();
}

void StartCutScene::SkipCutScene() {
  // With no ads manager or no connection a skip does nothing, and the intro runs on to its own
  // end.
  if (!Ads_Manager::instance || !gamecore::IsOnline(world())) return;
  // The intro is not ended here: CutSceneEnd is handed over as the callback and runs when the ads
  // manager calls it.
  Ads_Manager::instance->ShowInterstitial(RewardUserDelegate::Bind(this, &StartCutScene::CutSceneEnd));
}

void StartCutScene::OpensAudio() { Play(OpenAudio); }
void StartCutScene::CloseAudio() { Play(close); }
void StartCutScene::letterAudio() { Play(letter); }
void StartCutScene::footstepAudio() { Play(footsteps); }
void StartCutScene::catMeowAudio() { Play(catmeow); }
void StartCutScene::GrannyAudio() { Play(granyspeak); }
void StartCutScene::CatIdle() { PlayState(CatAnim, "Arm_Cat|Idle_1"); }
void StartCutScene::CatRun() { PlayState(CatAnim, "Arm_Cat|Run_F_IP"); }
// Mom walks at 0.2 and stands at 0, both through the same parameter.
void StartCutScene::GrannyWalk() { SetMoveSpeed(GrannyAim, 0.2f); }
void StartCutScene::GrannyIdle() { SetMoveSpeed(GrannyAim, 0); }
void StartCutScene::DoorOpen() { PlayState(DoorAnim, "DoorsOpen"); }
void StartCutScene::DoorClose() { PlayState(DoorAnim, "DoorsClose"); }

// Safe to run again (the last animation event and a skip's late reward): the same key, the same
// objects on, the intro's object off. The fade and a pending EnableAnimator are left alone.
void StartCutScene::CutSceneEnd() {
  // Stored before the switch, so the next start finds 1 and leaves the intro out.
  gamecore::SetPref(world(), "StartCut", 1);
  SwitchOnPlay();
}

void StartCutScene::ShowCutScene() {
  Show(FadeScreen, true);
  // Nothing here disables the animator, so the 2.5 seconds hold the animation back only if the
  // scene has it disabled.
  Invoke<&StartCutScene::EnableAnimator>(kFadeSeconds);
}

void StartCutScene::EnableAnimator() {
  Show(FadeScreen, false);
  if (anim) anim->SetEnabled(true);
}

// Shared by Start and CutSceneEnd, so a first play and a later one begin in the same state.
// Objects the scene leaves unset are skipped.
void StartCutScene::SwitchOnPlay() {
  Show(player, true);
  Show(FollowGranny, true);
  Show(GameDoors, true);
  Show(StartPanel, true);
  Show(TutorialObject, true);
  gameObject().SetActive(false);
}
