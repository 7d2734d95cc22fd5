// Coins and keys through the store, their counters and particles, the 500-coin offer, and the pee
// and poop meters with their rewarded refills.
#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/CameraDropper.h"
#include "game/gameplay/core/CoinManager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameManagerInternal.h"
#include "game/gameplay/player/PlayerDetection.h"

#include <string>

using platform::Log;
using namespace gamecore;

void GameManager::UpdateCoins() {
  coins = GetPref(world(), "CatCoins");
  SetText(CoinsCounter, std::to_string(coins));
}

void GameManager::AddCoins(int coin) {
  PlayBtnSound(gemSound);
  // Adds to the stored balance, not to the coins field, which is only a copy and may be behind: a
  // store of 120 plus 10 gives 130 whatever the field holds. UpdateCoins must follow the write
  // because it reads the store again.
  SetPref(world(), "CatCoins", GetPref(world(), "CatCoins") + coin);
  UpdateCoins();
  ShowGemsParticles();
}

void GameManager::UpdateKeys() {
  Keys = GetPref(world(), "CatKeys");
  SetText(KeysCounter, std::to_string(Keys));
}

void GameManager::AddKeys(int key) {
  PlayBtnSound(keySound);
  // As with coins, the store is changed first and UpdateKeys then copies it into the field and the
  // counter.
  SetPref(world(), "CatKeys", GetPref(world(), "CatKeys") + key);
  UpdateKeys();
  ShowKeyParticles();
}

void GameManager::ShowGemsParticles() {
  ShowAfresh(GemsParticles);
  Invoke<&GameManager::DisableGemParticle>(3);
}

void GameManager::DisableGemParticle() {
  Show(GemsParticles, false);
  // Drops hides still queued by other pickups in quick succession, so they cannot cut short
  // particles shown later.
  CancelInvoke<&GameManager::DisableGemParticle>();
}

void GameManager::ShowKeyParticles() {
  ShowAfresh(KeyParticle);
  Invoke<&GameManager::DisableKeyParticle>(2);
}

void GameManager::DisableKeyParticle() {
  Show(KeyParticle, false);
  CancelInvoke<&GameManager::DisableKeyParticle>();
}

void GameManager::WatchAd_500() {
  if (!Ads_Manager::instance) return;
  Ads_Manager::instance->ShowRewardedVideo(Ads_Manager::RewardUserDelegate::Bind(this, &GameManager::Assign_Coins));
}

void GameManager::Assign_Coins() {
  // The reward goes through the coin mirror; without one nothing is paid.
  if (!CoinManager::Instance) return;
  Show(rewardParticles, true);
  CoinManager::Instance->AddCoins(500);
  // The mirror writes only its own text; the HUD counter would go on showing the old balance.
  UpdateCoins();
  Invoke<&GameManager::offParticle>(2);
}

void GameManager::offParticle() { Show(rewardParticles, false); }

void GameManager::WriteMeterTexts() {
  SetText(poopsUpdate, MeterText(currentpoops, totalpoops));
  SetText(peeUpdate, MeterText(currentpee, totalpee));
}

void GameManager::DropPoop() {
  if (currentpoops >= 1) {
    if (!CameraDropper::instance) return;
    // Drops still in their first second have not lowered the count yet; the meter pays for them too.
    if (currentpoops - CameraDropper::instance->PendingDrops() < 1) return;
    CameraDropper::instance->DropObject();
    Invoke<&GameManager::poopstatus>(1);
    return;
  }
  Show(adicon, true);
  SetText(poopsUpdate, MeterText(0, totalpoops));
  if (!Ads_Manager::instance) return;
  Log::Warning("Watch Ad ");
  Ads_Manager::instance->ShowRewardedVideo(Ads_Manager::RewardUserDelegate::Bind(this, &GameManager::FullPoops));
}

void GameManager::poopstatus() {
  SetText(poopsUpdate, MeterText(currentpoops, totalpoops));
  if (currentpoops == 0) Show(adicon, true);
}

void GameManager::FullPoops() {
  currentpoops = 3;
  poopstatus();
  // Has to be explicit, since poopstatus can only switch the icon on.
  Show(adicon, false);
}

void GameManager::DropPee() {
  if (currentpee > 0) {
    // A use still in its 0.05 s has not lowered the count yet.
    if (currentpee - peePending_ < 1) return;
    ++peePending_;
    if (PlayerDetection::instance) Show(PlayerDetection::instance->CatPee, true);
    Invoke<&GameManager::StopPee>(6);
    Invoke<&GameManager::peestatus>(0.05f);
    return;
  }
  Show(peeadicon, true);
  SetText(peeUpdate, MeterText(0, totalpee));
  if (!Ads_Manager::instance) return;
  Log::Warning("Watch Ad ");
  Ads_Manager::instance->ShowRewardedVideo(Ads_Manager::RewardUserDelegate::Bind(this, &GameManager::FullPee));
}

void GameManager::StopPee() {
  if (PlayerDetection::instance) Show(PlayerDetection::instance->CatPee, false);
}

void GameManager::peestatus() {
  if (peePending_ > 0) --peePending_;
  currentpee -= 1;
  SetText(peeUpdate, MeterText(currentpee, totalpee));
  if (currentpee <= 0) Show(peeadicon, true);
}

void GameManager::FullPee() {
  currentpee = 3;
  SetText(peeUpdate, MeterText(currentpee, totalpee));
  Show(peeadicon, false);
}
