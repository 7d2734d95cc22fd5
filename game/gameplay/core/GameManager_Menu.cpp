// The menu half of the game controller: the mode locks, the offline notice, the environment choice,
// the loading sequence into play, the in-game environment switch and the skin chooser.
#include "game/gameplay/core/GameManager.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManagerInternal.h"
#include "platform/scene/SceneManager.h"
#include "services/Services.h"

#include <string>

using namespace gamecore;

namespace {

constexpr float kMenuLoadingSeconds = 6;  // the bar's run; the scene changes before it is full
constexpr float kMenuAdDelay = 3;
constexpr float kMenuLoadDelay = 5;
constexpr float kSwitchLoadingSeconds = 5;
constexpr float kSwitchLoadDelay = 4;

void LogModeEvent(platform::World& world, int env) {
  if (auto* s = services::Services::Of(world)) s->analytics().LogEvent("Select_Mode_" + std::to_string(env));
}

// The mode buttons: store the choice, then report what the store holds.
void StoreMode(platform::World& world, int env) {
  SetPref(world, "Env", env);
  LogModeEvent(world, GetPref(world, "Env"));
}

}  // namespace

void GameManager::MenuStart() {
  if (!IsOnline(world())) Show(NetworkPanel, true);
  // The fourth quest done opens the two lockable modes; before that the scene's locks stand.
  if (GetPref(world(), "Quest") > 3) {
    Show(ModeLock1, false);
    Show(ModeLock2, false);
    Show(ModePlayBtn1, true);
    Show(ModePlauBtn2, true);
  }
}

void GameManager::SelectMode() {
  General_Loading();
  MenuPlay();
}

void GameManager::GoToGamePlay() {
  General_Loading();
  MenuPlay();
  LogModeEvent(world(), GetPref(world(), "Env"));
}

void GameManager::General_Loading() {
  if (Ads_Manager::instance) Ads_Manager::instance->GenericLoading();
}

void GameManager::MenuPlay() {
  VibrateOnce();
  Show(HomeScreen, false);
  // Linear, so the bar reads how far along the wait is: about five sixths when the scene changes.
  ShowLoadingBar(kMenuLoadingSeconds, platform::Ease::Linear);
  Invoke<&GameManager::ShowInterLoading>(kMenuAdDelay);
  Invoke<&GameManager::LoadGamePlay>(kMenuLoadDelay);
}

void GameManager::ShowInterLoading() {
  if (mediation) mediation->ThirdMenuAd();
  // Two quick presses must not bring two interstitials.
  CancelInvoke<&GameManager::ShowInterLoading>();
}

void GameManager::LoadGamePlay() {
  int env = GetPref(world(), "Env");
  // An environment nobody knows keeps the loading panel up rather than start a scene without one.
  if (env < 0 || env > 2) return;
  platform::SceneManager::Of(world()).LoadScene("Cat Main GamePlay");
}

void GameManager::HomeMode() { StoreMode(world(), 0); }

void GameManager::OfficeMode() { StoreMode(world(), 1); }

void GameManager::OutdoorMode() { StoreMode(world(), 2); }

void GameManager::ModeSelectionBtn(int /*mode*/) {}

void GameManager::Second_InterAds() {
  if (mediation) mediation->SecondMenuAd();
}

void GameManager::SwitchScene() {
  if (granny) granny->SetGrannyState(false);
  VibrateOnce();
  ShowLoadingBar(kSwitchLoadingSeconds);
  Invoke<&GameManager::LoadGamePlay>(kSwitchLoadDelay);
}

void GameManager::ToogleEnvBar() {
  Toogle = !Toogle;
  Show(EnvBar, Toogle);
}

void GameManager::SelectSkin(int skin) {
  if (skin < 0 || skin >= static_cast<int>(SkinsFlare.size())) return;
  for (auto& flare : SkinsFlare) Show(flare, false);
  Show(SkinsFlare[skin], true);
  SelectedTex = skin;
  Show(changeskinBtn, true);
}

// The shared material carries the skin into every scene for the rest of the run; nothing is stored.
void GameManager::ChangeSkin() {
  if (!catMat || SelectedTex < 0 || SelectedTex >= static_cast<int>(CatTex.size())) return;
  catMat->mainTexture = CatTex[SelectedTex];
  catMat->SetTexture("_EmissionMap", CatTex[SelectedTex]);
}

void GameManager::QuitGame() { world().RequestQuit(); }
