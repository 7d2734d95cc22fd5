#pragma once
// Complete: the other gameplay files build against this.
// The skill offer panel: shows one skill each time it opens and grants it when a rewarded video
// pays. A rotating panel steps through the offers, one more each time it opens.
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
class Text;
class Sprite;
}  // namespace platform

class PlayerDetection;

class SpecialEffect : public platform::Component {
 public:
  // The next offer of a rotating panel, shared by all panels for the whole process.
  static inline int offerCounter = 4;
  // The slot of the rotation that grants nothing and shows `adsBtn`.
  static constexpr int kAdsSlot = 4;

  static void Register(platform::TypeBuilder<SpecialEffect>& t);

  platform::Ref<PlayerDetection> detection;
  bool isMsgOffer = false;
  bool RandomSkill = true;
  int curr_Skill = 0;
  platform::Ref<platform::Image> Skill_Img, Btn_Img;
  platform::Ref<platform::Text> SkillTitle, SkillDescription;
  std::vector<std::shared_ptr<platform::Sprite>> skills, Btns;
  std::vector<std::string> TitleTxt, DesTxt;
  std::vector<platform::Ref<platform::GameObject>> SkillVideos;
  platform::Ref<platform::GameObject> claimBtn, adsBtn;

  void OnEnable() override;
  void Start() override;

  void ClaimSkill();
  void NoThanksBtn();
  void ShowInterstitial();
  void FireGun();

 private:
  void GrantReward();
  // Puts the pictures, texts and preview of `curr_Skill` on the panel.
  void ShowOffer();
};
