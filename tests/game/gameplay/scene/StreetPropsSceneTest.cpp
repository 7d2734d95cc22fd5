// The props and the street of the shipping gameplay scene, loaded as a run loads it: what the
// props' code takes for granted of its data, and the street on the navigation mesh.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/props/CarDamageController.h"
#include "game/gameplay/props/EggWork.h"
#include "game/gameplay/props/EyeBlinkController.h"
#include "game/gameplay/props/Football.h"
#include "game/gameplay/props/GrannyHitRandomSound.h"
#include "game/gameplay/props/SmoothScale.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using scenetest::GameplayRun;
using scenetest::kFrame;
using scenetest::Returning;

// Each path has to end within 0.3 of its goal, so a route that stops short fails. The empty check
// is an ASSERT because `path.back()` is read right after it.
TEST(ShippingStreet, TheCatAndMomWalkFromTheLivingRoomThroughTheKitchenDoorwayToTheCarAndTheLanes) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  auto& nav = platform::NavMeshWorld::Of(*s.world);
  // The goals lie on either side of z = -6, the edge the next test gives the lanes: (32, -11) is
  // outside them and (40, 10) is inside.
  for (platform::Vec3 to : {platform::Vec3(32, 0, -11), platform::Vec3(40, 0, 10)}) {
    auto path = nav.FindPath({-6, 0, -4}, to);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(platform::Distance(path.back(), to), 0.3f) << to.x << ", " << to.z;
    // Reaching the goal is not enough, since a route through some other opening would also end
    // there. This ties the path to the doorway, whose middle is z = -2.2.
    EXPECT_TRUE(scenetest::LastCrossingBetween(path, 0, 12, -3.1f, -1.3f)) << to.x << ", " << to.z;
  }
}

TEST(ShippingStreet, TheCarHasAPartForEachHitItsBatIsATriggerTaggedStickAndNothingStandsInTheLanes) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  auto* car = s.world->FindObjectOfType<CarDamageController>(true);
  ASSERT_NE(car, nullptr);
  // The three fives belong together: a change to `maxHits` needs as many open parts and closed
  // parts, or a hit is left without its part.
  EXPECT_EQ(car->maxHits, 5);
  EXPECT_EQ(car->hitTag, "Stick");
  EXPECT_EQ(car->OpenParts.size(), 5u);
  EXPECT_EQ(car->CloseParts.size(), 5u);
  EXPECT_TRUE(car->healthBar && car->hitsound && car->DestroyObjparticles);
  auto* trigger = car->GetComponent<platform::Collider>();
  ASSERT_TRUE(trigger && trigger->isTrigger);

  auto* pd = s.world->FindObjectOfType<PlayerDetection>(true);
  ASSERT_TRUE(pd && pd->Baseball);
  auto* stick = pd->Baseball->GetComponentInChildren<platform::Collider>(true);
  ASSERT_NE(stick, nullptr);
  EXPECT_TRUE(stick->isTrigger);
  // Has to be the same text as the car's `hitTag` above; retagging the bat means changing both.
  EXPECT_EQ(stick->gameObject().tag(), "Stick");

  s.world->ForEachObject([&](platform::GameObject& o) {
    // `rfind` with position 0 can only match at the start of the path, so this keeps the objects
    // under StreetProps and skips those with no collider of their own.
    if (o.Path().rfind("HomeLevel/Street/StreetProps", 0) != 0 || !o.GetComponent<platform::Collider>()) return;
    const platform::Vec3 p = o.transform().position();
    // A prop at x 13, z -5 fails, while one at x 13, z -7 passes.
    EXPECT_FALSE(p.x > 12 && p.z > -6) << o.Path() << " stands in the lanes";
  });
}

TEST(ShippingProps, TheGoalkeepersStandStillUntilTheFootballIsPickedAndThenMove) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  auto* goal = Football::instance.get();
  ASSERT_NE(goal, nullptr);
  for (auto* keeper : {goal->goalKeeper1.get(), goal->goalKeeper2.get()}) {
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->enabled());
  }
  // Serves both comparisons below: the keeper must be exactly here after half a second of waiting,
  // and somewhere else half a second after being enabled.
  const platform::Vec3 before = goal->goalKeeper1->transform().localPosition();
  s.Seconds(0.5f);
  EXPECT_EQ(goal->goalKeeper1->transform().localPosition(), before) << "still while no football is held";
  // Called directly, so the test needs no player to pick the football up.
  goal->EnableGoalKeeper();
  s.Seconds(0.5f);
  EXPECT_TRUE(goal->goalKeeper1->IsInState("Move"));
  // The state alone would not show that the clip moves the keeper, so the position is compared as
  // well.
  EXPECT_NE(goal->goalKeeper1->transform().localPosition(), before);
}

TEST(ShippingProps, TheEggStandsAtTheTopSoItsYolkNeverTakesTheLevelAway) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  auto* egg = s.world->FindObjectOfType<EggWork>(true);
  ASSERT_TRUE(egg && egg->EggYalk && egg->SmoothScale && egg->Egg);
  EXPECT_EQ(egg->gameObject().parent(), nullptr);
  // Whatever acts on the yolk's root must reach the egg and nothing more. Were the egg nested
  // under the level, the root would be the level's topmost object instead, which is why the line
  // above wants no parent.
  EXPECT_EQ(egg->EggYalk->Root(), &egg->gameObject());
  EXPECT_GT(egg->SmoothScale->scalingTime, 0);
  EXPECT_EQ(egg->gameObject().tag(), "Item");
  EXPECT_NE(egg->gameObject().GetComponent<Item>(), nullptr);
}

TEST(ShippingProps, MomBlinksAndHasHerHitVoiceOnceSheIsUp) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(GrannyHitRandomSound::instance);
  EXPECT_EQ(GrannyHitRandomSound::instance->audioClips.size(), 3u);
  EXPECT_TRUE(GrannyHitRandomSound::instance->audioSource) << "taken at its first frame";
  auto* eyes = s.At("Mom/Model/Eyes")->GetComponent<EyeBlinkController>();
  ASSERT_NE(eyes, nullptr);
  bool closedOnce = false;
  // At most 360 single steps, with a look after each one: a blink is short, and one look at the
  // end of a long run could miss it. Both closed eyes have to be active in the same step to count.
  for (int i = 0; i < 6 * 60 && !closedOnce; ++i) {
    s.world->Step(kFrame);
    closedOnce = eyes->rightEyeClose->activeSelf() && eyes->leftEyeClose->activeSelf();
  }
  EXPECT_TRUE(closedOnce) << "a blink within the longest wait";
}

}  // namespace
