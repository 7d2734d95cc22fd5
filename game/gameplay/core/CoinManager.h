#pragma once
// Complete: the other gameplay files build against this.
// The coin mirror: a per-scene copy of the stored coin balance with its text. The first live one
// registers itself; a later copy in the same scene removes its own object.
#include "platform/core/World.h"

namespace platform {
class Text;
}

class CoinManager : public platform::Component {
 public:
  static inline platform::Ref<CoinManager> Instance;
  static constexpr const char* COIN_KEY = "CatCoins";

  static void Register(platform::TypeBuilder<CoinManager>& t);

  // ---- "UI" ----
  platform::Ref<platform::Text> coinText;  // may be unset
  // ---- "Coin Data" ----
  int coins = 0;  // as last read or changed here

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Writes `coins` into the text; does not read the store.
  void UpdateCoinUI();
  void AddCoins(int amount);
  // False, with nothing changed, when the stored balance is short.
  bool SpendCoins(int amount);

 private:
  void SaveCoins();
  int StoredCoins() const;
};
