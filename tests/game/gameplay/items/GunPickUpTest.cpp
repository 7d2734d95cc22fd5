// The skill zones: each opens its offer once per visit of the cat.
#include "tests/game/gameplay/items/SkillTestWorld.h"

#include <gtest/gtest.h>

using skilltest::SkillWorld;

namespace {

TEST(Zone, AGunZoneOpensARandomGunOfferOncePerVisit) {
  SkillWorld w;
  auto* zone = w.core.world().CreateObject("Zone")->AddComponent<GunPickUp>();
  // Set to false first, so the true found below must come from the zone's own request.
  w.panel->RandomSkill = false;
  zone->EnterPlayer();
  EXPECT_TRUE(zone->isShowPanel);
  EXPECT_TRUE(w.Shown(w.panelObject));
  EXPECT_TRUE(w.panel->RandomSkill);
  EXPECT_LE(w.panel->curr_Skill, 2);
  // Closing the offer does not end the visit: `isShowPanel` stays set until ExitPlayer(), and
  // while it is set a further enter opens nothing.
  w.panel->NoThanksBtn();
  zone->EnterPlayer();
  EXPECT_FALSE(w.Shown(w.panelObject)) << "still the same visit";
  zone->ExitPlayer();
  EXPECT_FALSE(zone->isShowPanel);
  zone->EnterPlayer();
  EXPECT_TRUE(w.Shown(w.panelObject));
}

TEST(Zone, AGloveZoneOffersTheGloveOncePerVisit) {
  SkillWorld w;
  auto* zone = w.core.world().CreateObject("Zone")->AddComponent<GunPickUp>();
  zone->EnterPunchPlayer();
  EXPECT_TRUE(w.Shown(w.panelObject));
  EXPECT_EQ(w.panel->curr_Skill, 3);
  EXPECT_EQ(w.Title(), "Punch Glove");
  w.panel->NoThanksBtn();
  zone->EnterPunchPlayer();
  EXPECT_FALSE(w.Shown(w.panelObject));
  // The same exit call rearms the zone for the glove as for the guns.
  zone->ExitPlayer();
  zone->EnterPunchPlayer();
  EXPECT_TRUE(w.Shown(w.panelObject));
}

}  // namespace
