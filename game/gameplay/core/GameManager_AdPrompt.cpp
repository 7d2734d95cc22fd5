// The in-game ad prompt and its two choices, the one-time review request, the pause interstitial,
// the settings panel, the links, and every sound and vibration of the game controller.
#include "game/Ads_Data/Ads_Manager.h"
#include "game/Ads_Data/GoogleReviewAndUpdate.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameManagerInternal.h"
#include "game/gameplay/props/GrannyHitRandomSound.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"

using namespace gamecore;

// ---- The prompt cycle ---------------------------------------------------------------------------

void GameManager::InvokeCalling() {
  SetPref(world(), "StartCut", 1);
  if (!remoteConfig) return;
  // The first prompt waits Firstad seconds; AdInterval spaces the later ones, so it is taken over
  // here, before anything re-arms with it.
  AdInterval = remoteConfig->InGameAdInterval;
  Invoke<&GameManager::ShowInterMsg>(remoteConfig->Firstad);
  if (GetPref(world(), "PlayerReview") == 0) {
    // Marked when the request is scheduled, not when it runs, so a second call within the 40
    // seconds schedules no other. Without a preference store the key reads 0 each time and every
    // call schedules one.
    SetPref(world(), "PlayerReview", 1);
    Invoke<&GameManager::RequestForRevie>(40);
  }
}

void GameManager::ShowInterMsg() {
  // Dropped without re-arming: the cycle stays off until a level-up dismissal re-arms it.
  if (!remoteConfig || !remoteConfig->InGameAd || !IsOnline(world())) return;
  // Clears any other pending prompt first, so the postponement below leaves a single timer
  // running.
  CancelInvoke<&GameManager::ShowInterMsg>();
  // An open level-up panel puts the prompt off by a whole AdInterval: at 80, one due at second 200
  // is tried again at second 280.
  if (LevelUp && LevelUp->activeSelf()) {
    Invoke<&GameManager::ShowInterMsg>(AdInterval);
    return;
  }
  Show(intyerMsg, true);
}

// The coffee break choice: the prompt closes, the break opens two seconds later, and
// DisableCoffeeBreak pays for it. Cancelling the pending prompt keeps one from opening over the
// break.
void GameManager::ShowInterstitialMsg() {
  CancelInvoke<&GameManager::ShowInterMsg>();
  Show(intyerMsg, false);
  Invoke<&GameManager::ShowCoffeeBreak>(2);
}

void GameManager::ShowCoffeeBreak() {
  CancelInvoke<&GameManager::ShowCoffeeBreak>();
  Show(coffeeBreak, true);
}

// Coins and re-arming do not depend on the ad, so the prompt cycle goes on even without mediation.
void GameManager::DisableCoffeeBreak() {
  Show(coffeeBreak, false);
  AddCoins(10);
  Invoke<&GameManager::ShowInterMsg>(AdInterval);
  if (mediation) mediation->ShowMaxInterstitial();
}

// Without mediation the prompt stays up, because the check comes before the hide. The 100 coins
// are not paid here but in AddGems, handed over as the reward callback.
void GameManager::ShowRewardedCoins() {
  if (!mediation) return;
  Show(intyerMsg, false);
  // Nothing re-arms on this road, whether the ad shows or not.
  mediation->ShowInterstitial(Ads_Manager::RewardUserDelegate::Bind(this, &GameManager::AddGems));
}

void GameManager::AddGems() { AddCoins(100); }

void GameManager::RequestForRevie() {
  if (GoogleReviewAndUpdate::Instace) GoogleReviewAndUpdate::Instace->RequestReview();
}

// Goes through the global instances rather than this controller's own references, and needs both
// of them as well as the pauseAd switch.
void GameManager::PauseAd() {
  if (!RemoteConfigurationSetting::instance || !RemoteConfigurationSetting::instance->pauseAd) return;
  if (!Ads_Manager::instance) return;
  Ads_Manager::instance->ShowGenericInterstitialAd();
}

// ---- Settings and links -------------------------------------------------------------------------

void GameManager::SettingStatus(bool en) {
  VibrateOnce();
  // The animator learns the new state at once, but a closed panel is hidden only half a second
  // later. Closed at 10.0 s and reopened at 10.3 s, the hide due at 10.5 s is cancelled.
  if (SetingAnim) SetingAnim->SetBool("isOpen", en);
  // Opened again before the close has hidden the panel: it must stay up.
  if (en)
    CancelInvoke<&GameManager::DisableSetting>();
  else
    Invoke<&GameManager::DisableSetting>(0.5f);
  // Mom waits while the panel is open.
  if (isgamePlay && granny) granny->SetGrannyState(!en);
}

void GameManager::DisableSetting() {
  if (SetingAnim) SetingAnim->gameObject().SetActive(false);
}

void GameManager::MoreGamesButton() {
  // The remote link overwrites the stored one; without a configuration, MoreGames keeps the value
  // it already has.
  if (RemoteConfigurationSetting::instance) MoreGames = RemoteConfigurationSetting::instance->moreGames;
  if (auto* device = world().Get<platform::Device>()) device->OpenURL(MoreGames);
}

void GameManager::OpenURL(std::string url) {
  VibrateOnce();
  if (auto* device = world().Get<platform::Device>()) device->OpenURL(url);
}

// ---- Sounds and vibration -----------------------------------------------------------------------

bool GameManager::SoundsOn() const { return GetPref(world(), "CanPlaySounds") == 0; }

void GameManager::VibrateOnce() {
  if (auto* device = world().Get<platform::Device>()) device->Vibrate();
}

// Does not look at the sound preference, so callers check SoundsOn first, as PlayBtnSound and
// ItemGrabSound do.
void GameManager::PlayOnButtonSource(const std::shared_ptr<platform::AudioClip>& clip) {
  if (BtnAudioSource && clip) BtnAudioSource->PlayOneShot(clip);
}

void GameManager::PlayBtnSound(const std::shared_ptr<platform::AudioClip>& clip) {
  if (SoundsOn()) PlayOnButtonSource(clip);
}

void GameManager::PlayPopSound() { PlayBtnSound(BtnSound); }

void GameManager::FootStepsSound() {
  if (SoundsOn() && FootStepsAudioSource) FootStepsAudioSource->Play();
}

// Not gated by SoundsOn, so steps that began before sounds were switched off can still be stopped.
void GameManager::DisableSteps() {
  if (FootStepsAudioSource) FootStepsAudioSource->Stop();
}

void GameManager::PunchSound() { PlayBtnSound(punchSound); }

void GameManager::Crying_Cat() { PlayBtnSound(cryingCat); }

void GameManager::PlayCatVocal() { PlayBtnSound(catVocal); }

// Call once to start the voice: each run schedules the next 15 seconds later, and a further call
// would add its own chain.
void GameManager::CatVocalSound() {
  PlayBtnSound(catVocal);
  // Repeats while silenced too, so the voice comes back as soon as sounds are on.
  Invoke<&GameManager::CatVocalSound>(15);
}

void GameManager::CAtJumpSound() {
  VibrateOnce();
  PlayBtnSound(catJump);
}

void GameManager::ItemDropSound() {
  VibrateOnce();
  PlayBtnSound(ItemDrop);
}

void GameManager::CatPunchSound() {
  VibrateOnce();
  PlayBtnSound(CatPunch);
}

void GameManager::CatDieSound() {
  VibrateOnce();
  PlayBtnSound(CatDie);
}

void GameManager::ItemGrabSound() {
  VibrateOnce();
  // The empty check must precede the pick, which needs at least one valid index; with three clips
  // these are 0 to 2.
  if (!SoundsOn() || ItenGrab.empty()) return;
  int pick = world().random().Range(0, static_cast<int>(ItenGrab.size()));
  PlayOnButtonSource(ItenGrab[static_cast<size_t>(pick)]);
}

void GameManager::AngryFemaleSound() {
  VibrateOnce();
  if (GrannyHitRandomSound::instance) GrannyHitRandomSound::instance->PlayRandomHitSound();
}

void GameManager::Vibrate() { VibrateOnce(); }

void GameManager::VibrationCalling() { VibrateOnce(); }
