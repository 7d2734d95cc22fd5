#pragma once
// The Mom look shop: the cat skin shop's twin without the showcase; its look goes on Mom's
// material and its confirm only stores the choice.
#include "game/menus/LookShop.h"

namespace platform {
class Animator;
}

class GrannySelection : public LookShop {
 public:
  platform::Ref<platform::GameObject> coinsHolder;
  std::shared_ptr<platform::Material> GrannyMat;
  platform::Ref<platform::Animator> anim;  // the animator on the shop's own object, taken on every enable

  static void Register(platform::TypeBuilder<GrannySelection>& t);

  void OnEnable() override;
  void OnDisable() override;

  void StartSelection() override;
  void CharacterStatus() override;
  void SelectBtn();

 protected:
  std::string KeyPrefix() const override { return "PlayerGranny"; }
  std::string LookName() const override { return "Granny"; }
  void PutOnMaterials(const std::shared_ptr<platform::Texture>& texture) override;
};
