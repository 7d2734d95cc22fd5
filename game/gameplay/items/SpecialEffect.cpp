/*
 * Registers the offer panel's fields and handlers under their names. The handlers have empty
 * bodies, so calling one changes neither the panel nor the shared offerCounter.
 */
#include "game/gameplay/items/SpecialEffect.h"

#include "game/gameplay/player/PlayerDetection.h"
#include "platform/core/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The offer panel is filled in later; its handlers exist so the scene binds against them, and
// each does nothing.

void SpecialEffect::Register(platform::TypeBuilder<SpecialEffect>& t) {
  using S = SpecialEffect;
  // The strings are the names that scene data binds to, so a changed string must be changed in the
  // scene as well.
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
  // GrantReward is private, but Register is a member of the class and may therefore take its
  // address.
  t.Op<&S::ClaimSkill>("ClaimSkill")
      .Op<&S::NoThanksBtn>("NoThanksBtn")
      .Op<&S::ShowInterstitial>("ShowInterstitial")
      .Op<&S::FireGun>("FireGun")
      .Op<&S::GrantReward>("GrantReward");
}
PLATFORM_REGISTER_COMPONENT(SpecialEffect);

void SpecialEffect::ClaimSkill() {}
void SpecialEffect::NoThanksBtn() {}
void SpecialEffect::ShowInterstitial() {}
void SpecialEffect::FireGun() {}
void SpecialEffect::GrantReward() {}
