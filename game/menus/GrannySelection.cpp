/*
 * Opens and closes one look shop on top of the shared LookShop logic. Enabling shows the panels,
 * takes the collaborators and then resets the shop to look 0 through StartSelection and
 * CharacterStatus; disabling lets the base class hide the look before the coin display goes.
 */
#include "game/menus/GrannySelection.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/animation/Animator.h"

using namespace gamecore;

void GrannySelection::Register(platform::TypeBuilder<GrannySelection>& t) {
  RegisterShared(t);
  t.Field("coinsHolder", &GrannySelection::coinsHolder)
      .Field("GrannyMat", &GrannySelection::GrannyMat)
      .Field("GrannyModels", &GrannySelection::models)
      .Field("Granny_Cam", &GrannySelection::cams)
      .Field("anim", &GrannySelection::anim);
  t.Op<&GrannySelection::SelectBtn>("SelectBtn");
}
PLATFORM_REGISTER_COMPONENT(GrannySelection);

void GrannySelection::OnEnable() {
  Show(ObjectHolder, true);
  Show(coinsHolder, true);
  content = gameObject().FirstChild();
  anim = GetComponent<platform::Animator>();
  FindCollaborators();
  UpdateCoins();
  StartSelection();
}

void GrannySelection::OnDisable() {
  LookShop::OnDisable();
  Show(coinsHolder, false);
}

void GrannySelection::StartSelection() {
  Show(content, true);
  if (anim) anim->SetEnabled(true);
  CharacterStatus();
}

// SetCharacterStatus still works with the previous selectedIndex, so it may show the old look for
// a moment; Applymaterials(0) then hides every model and particle object and shows only those of
// look 0.
void GrannySelection::CharacterStatus() {
  SetPref(world(), KeyPrefix() + "0", 1);
  SetCharacterStatus(true);
  if (!cams.empty()) Show(cams[0], true);
  LockCharacter(0);
  Applymaterials(0);
  selectedIndex = 0;
}

void GrannySelection::SelectBtn() { SetPref(world(), KeyPrefix(), selectedIndex); }

void GrannySelection::PutOnMaterials(const std::shared_ptr<platform::Texture>& texture) {
  if (GrannyMat) GrannyMat->mainTexture = texture;
}
