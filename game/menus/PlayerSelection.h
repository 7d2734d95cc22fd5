#pragma once
// The cat skin shop. Besides what it shares with the Mom look shop, it shows every skin once on a
// first opening (the showcase), and its confirm button asks for interstitial placement 1.
#include "game/menus/LookShop.h"

class PlayerSelection : public LookShop {
 public:
  platform::Ref<platform::GameObject> CoinsPanel;
  std::shared_ptr<platform::Material> CatMat, CatMatOutdoor;
  int curCat = 0;  // the showcase cursor; keeps its value while the component lives

  static void Register(platform::TypeBuilder<PlayerSelection>& t);

  void OnEnable() override;
  void OnDisable() override;

  void SelectBtn();
  void ShowCats();
  void ActiveCurrent_Cam(int num);

 protected:
  std::string KeyPrefix() const override { return "PlayerCat"; }
  std::string LookName() const override { return "Cat"; }
  void PutOnMaterials(const std::shared_ptr<platform::Texture>& texture) override;
  void LogArrowIndex(int index) override;

 private:
  void NextCat();
};
