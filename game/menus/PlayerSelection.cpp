/*
 * Runs either the showcase or the normal shop when enabled, chosen by the "FirstSelection" flag.
 * The showcase is a chain of delayed calls: ShowCats shows the model at curCat and schedules
 * NextCat, which hides it, advances the cursor and goes back to ShowCats or, past the last model,
 * on to StartSelection. From there the shared shop logic takes over, with textures going to both
 * cat materials.
 */
#include "game/menus/PlayerSelection.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/core/Log.h"

using namespace gamecore;

void PlayerSelection::Register(platform::TypeBuilder<PlayerSelection>& t) {
  RegisterShared(t);
  t.Field("CoinsPanel", &PlayerSelection::CoinsPanel)
      .Field("CatMat", &PlayerSelection::CatMat)
      .Field("CatMatOutdoor", &PlayerSelection::CatMatOutdoor)
      .Field("CatModels", &PlayerSelection::models)
      .Field("Cat_Cam", &PlayerSelection::cams)
      .Field("curCat", &PlayerSelection::curCat);
  t.Op<&PlayerSelection::SelectBtn>("SelectBtn")
      .Op<&PlayerSelection::ShowCats>("ShowCats")
      .Op<&PlayerSelection::ActiveCurrent_Cam>("ActiveCurrent_Cam")
      .Op<&PlayerSelection::NextCat>("NextCat");
}
PLATFORM_REGISTER_COMPONENT(PlayerSelection);

void PlayerSelection::OnEnable() {
  Show(CoinsPanel, true);
  Show(ObjectHolder, true);
  content = gameObject().FirstChild();
  // Has to come before UpdateCoins, which works through main_Manager and does nothing while that
  // is unset.
  FindCollaborators();
  UpdateCoins();
  platform::Log::Info("!!! Current Cat is : " + std::to_string(curCat));
  // After a finished showcase the cursor stands past the last skin: no camera then.
  if (curCat >= 0 && curCat < static_cast<int>(cams.size())) Show(cams[curCat], true);
  if (GetPref(world(), "FirstSelection") == 1) {
    StartSelection();
  } else {
    // Written first, so the showcase runs once per installation even if the app stops during it.
    SetPref(world(), "FirstSelection", 1);
    ShowCats();
  }
}

void PlayerSelection::OnDisable() {
  LookShop::OnDisable();
  Show(CoinsPanel, false);
}

void PlayerSelection::ShowCats() {
  if (curCat >= 0 && curCat < static_cast<int>(models.size())) Show(models[curCat], true);
  Invoke<&PlayerSelection::NextCat>(0.7f);
}

// Hides by the old cursor value before advancing it. With three models the cursor ends at 3 after
// 2.1 s; with none, one wait of 0.7 s still leads to StartSelection.
void PlayerSelection::NextCat() {
  if (curCat >= 0 && curCat < static_cast<int>(models.size())) Show(models[curCat], false);
  if (curCat >= 0 && curCat < static_cast<int>(allParticles.size())) Show(allParticles[curCat], false);
  ++curCat;
  if (curCat < static_cast<int>(models.size()))
    ShowCats();
  else
    StartSelection();
}

void PlayerSelection::ActiveCurrent_Cam(int /*num*/) {}

void PlayerSelection::SelectBtn() {
  platform::Log::Info("Here............");
  world().SetTimeScale(1);
  // The choice below is stored whether or not there is an ads manager.
  if (Ads_Manager::instance) Ads_Manager::instance->FirstMenuAd();
  SetPref(world(), KeyPrefix(), selectedIndex);
}

void PlayerSelection::PutOnMaterials(const std::shared_ptr<platform::Texture>& texture) {
  if (CatMat) CatMat->mainTexture = texture;
  if (CatMatOutdoor) {
    CatMatOutdoor->mainTexture = texture;
    // The emission map is a separate texture slot; without this line it would keep the previous
    // skin's picture.
    CatMatOutdoor->SetTexture("_EmissionMap", texture);
  }
}

void PlayerSelection::LogArrowIndex(int index) { platform::Log::Info("INDEX: " + std::to_string(index)); }
