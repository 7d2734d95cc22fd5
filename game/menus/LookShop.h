#pragma once
// What the cat skin shop and the Mom look shop share: one look shown at a time in a 3D preview,
// arrows that wrap around, the lock display, buying for coins, unlocking after a rewarded
// interstitial and the look's texture put on the shared materials whenever it is shown. Each shop
// registers these members under its own names and adds what is its own.
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Text;
}
class Ads_Manager;
class GameManager;

class LookShop : public platform::Component {
 public:
  // The price of look 1 to 6; look 0 is always unlocked. 0 for a look outside the table.
  static int PriceOf(int index);

  platform::Ref<Ads_Manager> mediation;
  platform::Ref<GameManager> main_Manager;
  platform::Ref<platform::GameObject> content;
  platform::Ref<platform::GameObject> ObjectHolder;
  platform::Ref<platform::GameObject> player;
  std::vector<std::shared_ptr<platform::Texture>> totalMaterials;  // its length is the look count
  std::vector<platform::Ref<platform::GameObject>> allParticles;
  std::vector<platform::Ref<platform::GameObject>> models;
  std::vector<platform::Ref<platform::GameObject>> cams;
  platform::Ref<platform::GameObject> lockedSprite, buyButton, videoButton, selectButton;
  platform::Ref<platform::Text> priceTag;
  platform::Ref<platform::GameObject> noMoneyImage, congratulationImage;
  int price = 0;
  int selectedIndex = 0;

  void Start() override;
  void OnDisable() override;

  // ---- Handlers ----
  void NextCharacter();
  void PeriviousCharacter();
  void ShowCharacter_ForButton(int index);
  void BuyButton();
  void TryForFreeButtonRewarded();
  void show_coins();
  void DisableNoMoney();

  void SelectCharacter(int index);
  virtual void StartSelection();
  virtual void CharacterStatus();
  void EnableParticles(int index);
  void EnableNoMoney();
  void EnableReward();
  void DisableReward();
  void TryForFreeButton();

 protected:
  // Registers the members the two shops name alike.
  template <class T>
  static void RegisterShared(platform::TypeBuilder<T>& t);

  // "PlayerCat" or "PlayerGranny": + index for the unlock flags, bare for the selection.
  virtual std::string KeyPrefix() const = 0;
  // "Cat" or "Granny", in the camera routine's log line.
  virtual std::string LookName() const = 0;
  virtual void PutOnMaterials(const std::shared_ptr<platform::Texture>& texture) = 0;
  // The next arrow logs the index it shows; the Mom look shop does not.
  virtual void LogArrowIndex(int /*index*/) {}

  // Taken on every enable and again at the first frame.
  void FindCollaborators();
  int LookCount() const { return static_cast<int>(totalMaterials.size()); }
  void Arrow(int step);
  void SetCharacterStatus(bool en);
  void LockCharacter(int index);
  void Applymaterials(int index);
  platform::Routine delay(int num);
  void UpdateCoins();

 private:
  // Whether `price` is the price of the locked look shown: a look outside the table has none.
  bool priceKnown_ = false;
};

template <class T>
void LookShop::RegisterShared(platform::TypeBuilder<T>& t) {
  t.Field("mediation", &LookShop::mediation)
      .Field("main_Manager", &LookShop::main_Manager)
      .Field("content", &LookShop::content)
      .Field("ObjectHolder", &LookShop::ObjectHolder)
      .Field("player", &LookShop::player)
      .Field("totalMaterials", &LookShop::totalMaterials)
      .Field("allParticles", &LookShop::allParticles)
      .Field("lockedSprite", &LookShop::lockedSprite)
      .Field("buyButton", &LookShop::buyButton)
      .Field("videoButton", &LookShop::videoButton)
      .Field("selectButton", &LookShop::selectButton)
      .Field("priceTag", &LookShop::priceTag)
      .Field("noMoneyImage", &LookShop::noMoneyImage)
      .Field("congratulationImage", &LookShop::congratulationImage)
      .Field("price", &LookShop::price)
      .Field("selectedIndex", &LookShop::selectedIndex);
  t.template Op<&LookShop::NextCharacter>("NextCharacter")
      .template Op<&LookShop::PeriviousCharacter>("PeriviousCharacter")
      .template Op<&LookShop::ShowCharacter_ForButton>("ShowCharacter_ForButton")
      .template Op<&LookShop::BuyButton>("BuyButton")
      .template Op<&LookShop::TryForFreeButtonRewarded>("TryForFreeButtonRewarded")
      .template Op<&LookShop::show_coins>("show_coins")
      .template Op<&LookShop::DisableNoMoney>("DisableNoMoney")
      .template Op<&LookShop::SelectCharacter>("SelectCharacter")
      .template Op<&LookShop::StartSelection>("StartSelection")
      .template Op<&LookShop::CharacterStatus>("CharacterStatus")
      .template Op<&LookShop::EnableParticles>("EnableParticles")
      .template Op<&LookShop::EnableNoMoney>("EnableNoMoney")
      .template Op<&LookShop::EnableReward>("EnableReward")
      .template Op<&LookShop::DisableReward>("DisableReward")
      .template Op<&LookShop::TryForFreeButton>("TryForFreeButton");
}
