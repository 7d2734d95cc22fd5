/*
 * Chooses a skill each time the panel is enabled, draws it, and passes the player's answer on.
 * OnEnable settles curr_Skill from the shared rotation, at random or as already set, and ShowOffer
 * draws from that field. ClaimSkill starts a rewarded video whose callback grants the same field,
 * so it must not change while the video runs.
 */
#include "game/gameplay/items/SpecialEffect.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/core/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using gamecore::Show;

namespace {

// The panel's per-skill lists may be shorter than the skills it can offer: what has no entry
// stays as it was.
template <class List>
const typename List::value_type* Entry(const List& list, int index) {
  // The negative test comes first because the cast would turn -1 into a huge number. In a list of
  // three, index 2 gives the last entry and 3 gives null.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

void ShowSprite(const platform::Ref<platform::Image>& image, const std::vector<std::shared_ptr<platform::Sprite>>& list,
                int index) {
  if (!image) return;
  if (auto* sprite = Entry(list, index)) image->sprite = *sprite;
}

void ShowText(const platform::Ref<platform::Text>& text, const std::vector<std::string>& list, int index) {
  if (auto* value = Entry(list, index)) gamecore::SetText(text, *value);
}

}  // namespace

void SpecialEffect::Register(platform::TypeBuilder<SpecialEffect>& t) {
  using S = SpecialEffect;
  t.Field("detection", &S::detection)
      .Field("isMsgOffer", &S::isMsgOffer)
      .Field("RandomSkill", &S::RandomSkill)
      .Field("curr_Skill", &S::curr_Skill)
      .Field("Skill_Img", &S::Skill_Img)
      .Field("Btn_Img", &S::Btn_Img)
      .Field("SkillTitle", &S::SkillTitle)
      .Field("SkillDescription", &S::SkillDescription)
      .Field("skills", &S::skills)
      .Field("Btns", &S::Btns)
      .Field("TitleTxt", &S::TitleTxt)
      .Field("DesTxt", &S::DesTxt)
      .Field("SkillVideos", &S::SkillVideos)
      .Field("claimBtn", &S::claimBtn)
      .Field("adsBtn", &S::adsBtn);
  t.Op<&S::ClaimSkill>("ClaimSkill")
      .Op<&S::NoThanksBtn>("NoThanksBtn")
      .Op<&S::ShowInterstitial>("ShowInterstitial")
      .Op<&S::FireGun>("FireGun")
      .Op<&S::GrantReward>("GrantReward");
}
PLATFORM_REGISTER_COMPONENT(SpecialEffect);

void SpecialEffect::Start() {
  // A cat switched off behind the intro is not found; the scene's own reference then stands.
  if (auto* found = world().FindObjectOfType<PlayerDetection>()) detection = found;
}

void SpecialEffect::OnEnable() {
  if (isMsgOffer) {
    // The counter starts at 4, so the first rotating panel of the process shows the ads slot;
    // later openings give 0, 1, 2, 3 and then 4 again.
    const bool adsSlot = offerCounter == kAdsSlot;
    Show(claimBtn, !adsSlot);
    Show(adsBtn, adsSlot);
    curr_Skill = offerCounter;
    // Stepped after curr_Skill is taken, so the next panel to open, whichever it is, gets the next
    // offer.
    offerCounter = offerCounter >= kAdsSlot ? 0 : offerCounter + 1;
  } else {
    if (RandomSkill) curr_Skill = world().random().Range(0, 3);  // the guns only: 0, 1 or 2
    ShowSprite(Btn_Img, Btns, curr_Skill);
  }
  ShowOffer();
}

void SpecialEffect::ShowOffer() {
  ShowSprite(Skill_Img, skills, curr_Skill);
  ShowText(SkillTitle, TitleTxt, curr_Skill);
  ShowText(SkillDescription, DesTxt, curr_Skill);
  // The preview of an earlier opening may still be on, so all go off before one is shown.
  for (auto& preview : SkillVideos) Show(preview, false);
  if (auto* preview = Entry(SkillVideos, curr_Skill)) Show(*preview, true);
}

void SpecialEffect::ClaimSkill() {
  if (!Ads_Manager::instance) return;
  // Nothing is granted unless the network reports the reward.
  Ads_Manager::instance->ShowRewardedVideo(Ads_Manager::RewardUserDelegate::Bind(this, &SpecialEffect::GrantReward));
}

void SpecialEffect::GrantReward() {
  if (detection) detection->GrantReward(curr_Skill);
  // Closing also prepares the next offer, since OnEnable runs again when the panel is switched
  // back on.
  gameObject().SetActive(false);
}

void SpecialEffect::NoThanksBtn() { gameObject().SetActive(false); }

void SpecialEffect::ShowInterstitial() {
  if (Ads_Manager::instance) Ads_Manager::instance->ShowMaxInterstitial();
}

// Passes the skill to the game manager, not the cat, with no video first, and leaves the panel
// open.
void SpecialEffect::FireGun() {
  if (GameManager::instance) GameManager::instance->GrantReward(curr_Skill);
}
