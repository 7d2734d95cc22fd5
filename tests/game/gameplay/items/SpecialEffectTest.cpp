// The skill offer panel: which offer it shows when it opens, what it puts on screen, the claim
// through a rewarded video, and its other buttons.
#include "tests/game/gameplay/items/SkillTestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using skilltest::kTitles;
using skilltest::SkillWorld;

namespace {

// Read before any test runs, so before anything of this process opened a rotating panel.
const int kOfferAtProcessStart = SpecialEffect::offerCounter;

// Gives the sprite names that SkillWorld hands out, such as "claim1".
std::string Nth(const char* prefix, int i) { return prefix + std::to_string(i); }

// The counter is static, so it runs on across worlds: the first world's four openings give 4, 0,
// 1, 2 and the second's go on with 3, 4, 0, 1.
TEST(RotatingOffer, RunsFourThenZeroToThreeThenFourFromTheStartOfTheProcessAndOutlivesItsWorld) {
  ASSERT_EQ(kOfferAtProcessStart, 4);
  SpecialEffect::offerCounter = kOfferAtProcessStart;  // other tests of this binary open panels too
  std::vector<int> offers;
  for (int run = 0; run < 2; ++run) {
    SkillWorld w;  // a new world each time, as after a scene load
    // This flag makes the panel take its offer from the rotation instead of a request by a zone.
    w.panel->isMsgOffer = true;
    for (int i = 0; i < 4; ++i) {
      w.Open();
      const int offer = w.panel->curr_Skill;
      offers.push_back(offer);
      // Offer 4 is the one with the advert button; the others show the claim button in its place.
      EXPECT_EQ(w.Shown(w.adsBtn), offer == 4) << "offer " << offer;
      EXPECT_EQ(w.Shown(w.claimBtn), offer != 4) << "offer " << offer;
      EXPECT_EQ(w.Title(), kTitles[static_cast<size_t>(offer)]);
      EXPECT_EQ(w.Picture(), Nth("skill", offer));
      EXPECT_EQ(w.PreviewShown(), offer);
      EXPECT_EQ(w.ClaimPicture(), "") << "a rotating panel leaves the claim button's picture alone";
      w.Close();
    }
  }
  EXPECT_EQ(offers, (std::vector<int>{4, 0, 1, 2, 3, 4, 0, 1}));
}

// The draw is random, hence the many rounds: if the three guns are equally likely, the chance that
// one is missing after 60 is about one in ten billion.
TEST(ZoneOffer, ARandomOfferIsAlwaysAGunAndEveryGunComesUp) {
  SkillWorld w;
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    w.gm->ShowSpecialPanel();
    const int offer = w.panel->curr_Skill;
    ASSERT_GE(offer, 0);
    ASSERT_LE(offer, 2);
    seen.insert(offer);
    EXPECT_EQ(w.Title(), kTitles[static_cast<size_t>(offer)]);
    EXPECT_EQ(w.Description(), std::string("About ") + kTitles[static_cast<size_t>(offer)]);
    EXPECT_EQ(w.Picture(), Nth("skill", offer));
    EXPECT_EQ(w.ClaimPicture(), Nth("claim", offer));
    EXPECT_EQ(w.PreviewShown(), offer);
    // The panel has to close before the next round, because a random offer asked for while it is
    // open changes nothing.
    w.panel->NoThanksBtn();
    EXPECT_FALSE(w.Shown(w.panelObject));
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ZoneOffer, TheGloveOfferShowsTheGlove) {
  SkillWorld w;
  w.gm->ShowSpecialSkill(3);
  EXPECT_TRUE(w.Shown(w.panelObject));
  EXPECT_FALSE(w.panel->RandomSkill);
  EXPECT_EQ(w.panel->curr_Skill, 3);
  EXPECT_EQ(w.Title(), "Punch Glove");
  EXPECT_EQ(w.ClaimPicture(), "claim3");
  EXPECT_EQ(w.PreviewShown(), 3);
}

// The pictures and texts are set when the panel opens, but a request for a given skill changes
// `curr_Skill` even while it is open. The claim goes by `curr_Skill`, so the cat gets the glove
// although the screen still shows a gun.
TEST(ZoneOffer, TheGloveAskedForWhileAGunOfferShowsIsGrantedUnderTheGunsPictures) {
  SkillWorld w;
  w.Frames(1);
  w.gm->ShowSpecialPanel();
  const int gun = w.panel->curr_Skill;
  const std::string gunTitle = kTitles[static_cast<size_t>(gun)];
  w.gm->ShowSpecialSkill(3);
  EXPECT_EQ(w.panel->curr_Skill, 3);
  w.gm->ShowSpecialPanel();  // a random offer asked for now changes nothing
  EXPECT_EQ(w.panel->curr_Skill, 3);
  EXPECT_EQ(w.Title(), gunTitle);
  EXPECT_EQ(w.Picture(), Nth("skill", gun));
  EXPECT_EQ(w.PreviewShown(), gun);

  w.panel->ClaimSkill();
  // Long enough for the rewarded video to finish and pay.
  w.Step(2);
  EXPECT_TRUE(w.pd->isGetPunch);
  EXPECT_TRUE(w.Shown(w.glove));
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun));
  EXPECT_FALSE(w.Shown(w.panelObject));
}

// A list without an entry for the offer leaves that picture or text as it was; the previews all
// hide and none shows.
TEST(ZoneOffer, ListsShorterThanTheOfferLeaveWhatTheyLackAsItWas) {
  // -1 is outside every list whatever its length, and 3 is outside each of the shortened ones
  // below, whose last index is at most 2.
  for (int offer : {3, -1}) {
    SkillWorld w;
    auto before = std::make_shared<platform::Sprite>("before");
    w.panel->Skill_Img->sprite = before;
    w.panel->Btn_Img->sprite = before;
    w.panel->SkillTitle->SetText("Old title");
    w.panel->SkillDescription->SetText("Old text");
    // One preview is on beforehand, so the -1 below proves that it was switched off and not merely
    // never shown.
    w.panel->SkillVideos[0]->SetActive(true);
    w.panel->skills.resize(1);
    w.panel->Btns.resize(2);
    w.panel->TitleTxt.resize(3);
    w.panel->DesTxt.clear();
    w.panel->SkillVideos.resize(2);
    w.gm->ShowSpecialSkill(offer);
    EXPECT_EQ(w.Picture(), "before") << offer;
    EXPECT_EQ(w.ClaimPicture(), "before") << offer;
    EXPECT_EQ(w.Title(), "Old title") << offer;
    EXPECT_EQ(w.Description(), "Old text") << offer;
    EXPECT_EQ(w.PreviewShown(), -1) << offer;
    EXPECT_EQ(w.panel->curr_Skill, offer);
  }
}

// The claim only asks for the video. One frame later it has been requested but not paid, so the
// cat is still unarmed and the panel open; the reward then does both at once.
TEST(Claim, OnlyTheVideosRewardArmsTheGunAndClosesThePanel) {
  SkillWorld w;
  w.Frames(1);
  w.gm->ShowSpecialSkill(1);
  w.panel->ClaimSkill();
  EXPECT_TRUE(w.core.ads.log.Contains("Reward AppLovin Show Call"));
  w.Frames(1);
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun)) << "not before the network pays";
  EXPECT_TRUE(w.Shown(w.panelObject));
  w.Step(2);
  EXPECT_TRUE(w.Shown(w.pd->Fire_gun));
  EXPECT_TRUE(w.Shown(w.pd->GunBtn));
  EXPECT_EQ(w.pd->curr_skill, 1);
  // Stops the test here if no shot was made, since the next line reads through the reference.
  ASSERT_TRUE(w.pd->fireball);
  EXPECT_EQ(w.pd->fireball->GetComponent<GunShot>()->curr_skill, 1);
  EXPECT_FALSE(w.Shown(w.panelObject));
}

// The wait is a second longer than the one after which a full video has paid, so a missing reward
// is not just a late one.
TEST(Claim, AVideoClosedEarlyGrantsNothingAndThePanelStaysOpen) {
  auto o = skilltest::Options();
  o.ads.max.formats["rewarded"].outcome = services::ShowOutcome::CloseEarly;
  SkillWorld w(o);
  w.Frames(1);
  w.gm->ShowSpecialSkill(0);
  w.panel->ClaimSkill();
  w.Step(3);
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun));
  EXPECT_FALSE(w.pd->fireball);
  EXPECT_TRUE(w.Shown(w.panelObject));
}

// Neither button may rely on the manager being there, and the panel stays open because closing it
// is part of the reward.
TEST(Claim, WithoutAnAdManagerTheClaimAndTheInterstitialButtonDoNothing) {
  SkillWorld w(skilltest::Options(false));
  w.Frames(1);
  w.gm->ShowSpecialSkill(0);
  w.panel->ClaimSkill();
  w.panel->ShowInterstitial();
  w.Step(2);
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun));
  EXPECT_TRUE(w.Shown(w.panelObject));
}

TEST(OtherButtons, TheInterstitialButtonAsksForAPlainInterstitial) {
  auto o = skilltest::Options();
  // Set before the world is built, since the constructor takes the options over.
  o.remoteKeys = {{"AdInter", true}};
  SkillWorld w(o);
  w.Frames(1);
  w.gm->ShowSpecialPanel();
  w.panel->ShowInterstitial();
  EXPECT_TRUE(w.core.ads.log.Contains("Inters AppLovin Show Call"));
  EXPECT_TRUE(w.Shown(w.panelObject)) << "the button closes nothing itself";
}

// No time passes between the button and the checks. The effect starts without a shot having to fly
// to Mom, and without a video.
TEST(OtherButtons, FireGunPlaysTheOfferedEffectOnMomAtOnce) {
  SkillWorld w;
  w.Frames(1);
  w.gm->ShowSpecialSkill(2);
  w.panel->FireGun();
  EXPECT_TRUE(w.Shown(w.gm->electricEffect));
  EXPECT_EQ(w.MomState(), "ElectricShok");
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun)) << "nothing is armed on the cat";
}

}  // namespace
