/*
 * Keeps the preview, the lock display and the stored unlock flags in step around selectedIndex.
 * Arrows and direct buttons lead to SelectCharacter, which sets the lock display, applies the look
 * and records the index. Buying and the rewarded path write the unlock flag first and then call
 * SelectCharacter again, so the display changes by reading that flag back. Subclasses supply the
 * key prefix and the materials.
 */
#include "game/menus/LookShop.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/CoinManager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using namespace gamecore;

namespace {

struct PriceRow {
  int price;
  const char* label;
};
// The row number is the look's index. Row 0 only holds the place of the free look, so that row 1
// belongs to look 1; InTable refuses it.
constexpr PriceRow kPrices[] = {{0, ""}, {500, "500"}, {1000, "1000"}, {1500, "1500"},
                                {3000, "3000"}, {4000, "4000"}, {5000, "5000"}};
constexpr int kPriceRows = static_cast<int>(sizeof kPrices / sizeof kPrices[0]);

bool InTable(int index) { return index >= 1 && index < kPriceRows; }

// An index outside the list is ignored, so particles, models and cameras may be fewer than the
// looks.
template <class List>
void ShowAt(const List& list, int index, bool on) {
  if (index >= 0 && index < static_cast<int>(list.size())) Show(list[index], on);
}

}  // namespace

int LookShop::PriceOf(int index) { return InTable(index) ? kPrices[index].price : 0; }

void LookShop::FindCollaborators() {
  mediation = world().FindObjectOfType<Ads_Manager>();
  main_Manager = GameManager::instance;
}

void LookShop::UpdateCoins() {
  if (main_Manager) main_Manager->UpdateCoins();
}

void LookShop::Start() { FindCollaborators(); }

void LookShop::OnDisable() {
  SetCharacterStatus(false);
  Show(ObjectHolder, false);
}

void LookShop::StartSelection() {
  Show(content, true);
  CharacterStatus();
}

// The unlock flag of look 0 has to be written before LockCharacter reads it; otherwise a fresh
// installation would show look 0 as locked, and without a buy button, since it has no row for
// sale.
void LookShop::CharacterStatus() {
  SetPref(world(), KeyPrefix() + "0", 1);
  SetCharacterStatus(true);
  LockCharacter(0);
  Applymaterials(0);
  selectedIndex = 0;
}

void LookShop::SetCharacterStatus(bool en) {
  Show(player, en);
  ShowAt(allParticles, selectedIndex, en);
  ShowAt(models, selectedIndex, en);
}

void LookShop::SelectCharacter(int index) {
  LockCharacter(index);
  Applymaterials(index);
  selectedIndex = index;
}

// Reads the unlock flag stored under prefix plus index, such as "PlayerCat3", where 1 means
// unlocked. An unlocked look returns early and leaves price untouched, which BuyButton relies on.
void LookShop::LockCharacter(int index) {
  if (GetPref(world(), KeyPrefix() + std::to_string(index)) == 1) {
    Show(lockedSprite, false);
    Show(buyButton, false);
    Show(videoButton, false);
    Show(selectButton, true);
    return;
  }
  Show(lockedSprite, true);
  Show(videoButton, true);
  Show(selectButton, false);
  // A locked look without a price is not for sale: it can still be unlocked for a video.
  priceKnown_ = InTable(index);
  Show(buyButton, priceKnown_);
  if (!priceKnown_) return;
  SetText(priceTag, kPrices[index].label);
  price = kPrices[index].price;
}

void LookShop::Applymaterials(int index) {
  EnableParticles(index);
  if (player)
    if (auto* clip = player->GetComponent<platform::Animation>()) clip->Play();
  if (index >= 0 && index < LookCount()) PutOnMaterials(totalMaterials[index]);
}

// Switches everything off first, so the caller need not know which look was shown before.
void LookShop::EnableParticles(int index) {
  for (auto& p : allParticles) Show(p, false);
  for (auto& m : models) Show(m, false);
  ShowAt(allParticles, index, true);
  ShowAt(models, index, true);
}

void LookShop::Arrow(int step) {
  const int n = LookCount();
  if (n == 0) return;  // no looks to step through
  if (main_Manager) main_Manager->PlayPopSound();
  // The remainder of a negative number is negative in C++, hence the added n: from look 0 of 7, a
  // step of -1 gives -1, then 6.
  const int index = ((selectedIndex + step) % n + n) % n;
  LogArrowIndex(index);
  SelectCharacter(index);
  StartRoutine(delay(index));
}

void LookShop::NextCharacter() { Arrow(1); }

void LookShop::PeriviousCharacter() { Arrow(-1); }

platform::Routine LookShop::delay(int num) {
  platform::Log::Info("Current " + LookName() + " is : " + std::to_string(num));
  ShowAt(cams, num, true);
  co_await platform::WaitSeconds{0.1f};
  for (int i = 0; i <= num; ++i) {
    if (i == num)
      platform::Log::Info("Neglecting Current One" + std::to_string(num));
    else
      ShowAt(cams, i, false);
  }
}

void LookShop::ShowCharacter_ForButton(int index) {
  if (index < 0 || index >= LookCount()) return;  // a button for a look the shop does not have
  if (main_Manager) main_Manager->PlayPopSound();
  selectedIndex = index;
  Show(player, true);
  SelectCharacter(index);
}

void LookShop::BuyButton() {
  // Only a locked look of the price table is for sale.
  if (!priceKnown_) return;
  if (GetPref(world(), CoinManager::COIN_KEY) < price) {
    EnableNoMoney();
    return;
  }
  SetPref(world(), KeyPrefix() + std::to_string(selectedIndex), 1);
  SelectCharacter(selectedIndex);
  // price is still the amount compared above, because SelectCharacter found the flag set and did
  // not reload it. With 1200 coins and a price of 500, 700 remain.
  SetPref(world(), CoinManager::COIN_KEY, GetPref(world(), CoinManager::COIN_KEY) - price);
  EnableReward();
  UpdateCoins();
}

// A second reward within 1.5 s cancels the pending hide, so the image stays for the full time
// counted from the latest reward.
void LookShop::EnableReward() {
  if (congratulationImage && congratulationImage->activeSelf()) {
    congratulationImage->SetActive(false);
    CancelInvoke<&LookShop::DisableReward>();
  }
  Show(congratulationImage, true);
  Invoke<&LookShop::DisableReward>(1.5f);
}

void LookShop::DisableReward() {
  Show(congratulationImage, false);
  CancelInvoke<&LookShop::DisableReward>();
}

void LookShop::EnableNoMoney() { Show(noMoneyImage, true); }

void LookShop::DisableNoMoney() { Show(noMoneyImage, false); }

void LookShop::TryForFreeButtonRewarded() {
  if (!mediation || !IsOnline(world())) return;
  mediation->ShowInterstitial(RewardUserDelegate::Bind(this, &LookShop::TryForFreeButton));
}

// Unlike a purchase, this also stores the look as the current selection, under the bare prefix.
void LookShop::TryForFreeButton() {
  SetPref(world(), KeyPrefix() + std::to_string(selectedIndex), 1);
  SetPref(world(), KeyPrefix(), selectedIndex);
  SelectCharacter(selectedIndex);
}

void LookShop::show_coins() { UpdateCoins(); }
