/*
 * Keeps the coins field and its text in step with the stored balance. Adding and spending read the
 * store again before they compute, so a balance written elsewhere is not overwritten from a stale
 * copy. The redraw in each frame shows coins as last read here, so an outside change appears only
 * after the next read.
 */
#include "game/gameplay/core/CoinManager.h"

#include "game/gameplay/core/GameplayHelpers.h"

#include <string>

void CoinManager::Register(platform::TypeBuilder<CoinManager>& t) {
  t.Group("UI").Field("coinText", &CoinManager::coinText);
  t.Group("Coin Data").Field("coins", &CoinManager::coins);
  t.Op<&CoinManager::UpdateCoinUI>("UpdateCoinUI")
      .Op<&CoinManager::AddCoins>("AddCoins")
      .Op<&CoinManager::SpendCoins>("SpendCoins")
      .Op<&CoinManager::SaveCoins>("SaveCoins");
}
PLATFORM_REGISTER_COMPONENT(CoinManager);

int CoinManager::StoredCoins() const { return gamecore::GetPref(world(), COIN_KEY); }

void CoinManager::SaveCoins() { gamecore::SetPref(world(), COIN_KEY, coins); }

void CoinManager::Awake() {
  // A destroyed mirror (its scene is gone) reads as none, so the new scene's one takes over.
  if (Instance && Instance.get() != this)
    world().Destroy(&gameObject());
  else
    Instance = this;
  coins = StoredCoins();
}

void CoinManager::OnEnable() { coins = StoredCoins(); }

void CoinManager::Start() { UpdateCoinUI(); }

void CoinManager::Update() { UpdateCoinUI(); }

void CoinManager::UpdateCoinUI() {
  if (coinText) coinText->SetText(std::to_string(coins));
}

void CoinManager::AddCoins(int amount) {
  coins = StoredCoins() + amount;
  SaveCoins();
  UpdateCoinUI();
}

bool CoinManager::SpendCoins(int amount) {
  coins = StoredCoins();
  // A balance equal to the price is enough: with 50 stored, spending 50 leaves 0 and returns true,
  // while 51 is refused.
  if (coins < amount) return false;
  coins -= amount;
  SaveCoins();
  UpdateCoinUI();
  return true;
}
