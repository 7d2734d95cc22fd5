// The aiming ray and its three modes, in a small room.
#include "game/gameplay/characters/MouseMachine.h"
#include "tests/game/gameplay/player/CatTestWorld.h"

#include <gtest/gtest.h>

using cattest::CatTestWorld;
using platform::Vec3;

namespace {

// Steps the cat's aiming ray through small rooms and checks what a hit or a miss leaves behind:
// the outline, the label, the pick buttons, the crosshair colour and the hit point. A typical test
// places objects, turns the aim and steps a frame before it reads the results. Flags on
// PlayerDetection choose the mode, so picking an item or granting the punch moves a test out of
// free look. Outlined reads the Outline without a null check, so it suits only items that carry
// one.
bool Outlined(Item* item) { return item->GetComponent<platform::Outline>()->enabled(); }

TEST(PlayerDetectionInstance, FirstLiveOneWinsAndAReloadRegistersAnew) {
  CatTestWorld w;
  EXPECT_EQ(PlayerDetection::instance.get(), w.pd);
  auto* second = w.world.CreateObject("Cat2")->AddComponent<PlayerDetection>();
  EXPECT_EQ(PlayerDetection::instance.get(), w.pd) << "a second one does not replace the first";
  // The second cat is still alive here, yet the instance goes empty: a survivor is not promoted,
  // and the next component to be added takes the place.
  w.world.DestroyImmediate(w.cat);
  EXPECT_FALSE(PlayerDetection::instance) << "a destroyed one counts as absent";
  auto* third = w.world.CreateObject("Cat3")->AddComponent<PlayerDetection>();
  EXPECT_EQ(PlayerDetection::instance.get(), third);
  (void)second;
}

TEST(PlayerDetectionStart, FirstFrameFindsTheControllerAndCameraAndEntersFreeLook) {
  CatTestWorld w(false);
  EXPECT_FALSE(w.pd->isdetect);
  w.Frames(1);
  EXPECT_TRUE(w.pd->isdetect);
  EXPECT_EQ(w.pd->gameManager.get(), w.gm);
  EXPECT_EQ(w.pd->cam.get(), w.camera->GetComponent<platform::Camera>());
  EXPECT_FALSE(w.pd->mediation) << "no ad manager in this room";
}

TEST(FreeLook, OutlineAndLabelMoveBetweenItemsInTheSameFrame) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {-1, 1, 4});
  Item* ball = w.AddItem("Ball", {1, 1, 4}, false, "Ball");
  w.AddWall("Wall", {0, 1, 8}, {10, 4, 0.2f});

  w.AimAt({-1, 1, 4});
  w.Frames(1);
  EXPECT_TRUE(Outlined(cup));
  EXPECT_EQ(w.pd->ItemPiked.get(), &cup->gameObject());
  EXPECT_EQ(w.pd->pickiteminfo.get(), cup);
  EXPECT_TRUE(w.label->gameObject().activeSelf());
  EXPECT_EQ(w.label->text, "Cup label");
  EXPECT_TRUE(w.Shown(w.pd->ItemPikBtn));
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kGreen);

  w.AimAt({1, 1, 4});
  w.Frames(1);
  EXPECT_FALSE(Outlined(cup)) << "the old outline goes off in the frame the new one comes on";
  EXPECT_TRUE(Outlined(ball));
  EXPECT_EQ(w.pd->setOutline.get(), ball->GetComponent<SetOutline>());
  EXPECT_EQ(w.label->text, "Ball label");
  EXPECT_EQ(w.pd->ItemPiked.get(), &ball->gameObject());

  // The line to the wall passes between the two items at x -1 and 1. Meeting a plain object clears
  // the label as well, unlike a miss, which leaves it standing.
  w.AimAt({0, 1, 8});
  w.Frames(1);
  EXPECT_FALSE(Outlined(ball));
  EXPECT_FALSE(w.pd->setOutline);
  EXPECT_FALSE(w.pd->ItemPiked);
  EXPECT_FALSE(w.Shown(w.pd->ItemPikBtn));
  EXPECT_FALSE(w.label->gameObject().activeSelf());
  EXPECT_EQ(w.label->text, "");
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kWhite);
}

TEST(FreeLook, LookingAtNothingClearsTheTargetButLeavesTheLabel) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 4});
  w.Frames(1);
  ASSERT_TRUE(w.Shown(w.pd->ItemPikBtn));
  w.AimAtNothing();
  w.Frames(1);
  EXPECT_FALSE(Outlined(cup));
  EXPECT_FALSE(w.pd->ItemPiked);
  EXPECT_FALSE(w.Shown(w.pd->ItemPikBtn));
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kWhite);
  EXPECT_TRUE(w.label->gameObject().activeSelf()) << "a miss does not touch the label";
  EXPECT_EQ(w.label->text, "Cup label");
}

TEST(FreeLook, TheRayStopsAtDetectRangeAndPassesTriggersAndTheIgnoreLayer) {
  CatTestWorld w;
  w.pd->detectRange = 3;
  Item* far = w.AddItem("Far", {0, 1, 4});
  w.Frames(1);
  EXPECT_FALSE(w.pd->ItemPiked) << "4 away with a range of 3";
  w.pd->detectRange = 10;
  // Both boxes stand between the eye and the item, at 2 and 3 of the 4 units. The item is reached
  // only if the ray passes the trigger and the ignored layer in the same cast.
  auto* fog = w.AddWall("Fog", {0, 1, 2}, {2, 2, 0.2f});
  fog->GetComponent<platform::BoxCollider>()->isTrigger = true;
  auto* glass = w.AddWall("Glass", {0, 1, 3}, {2, 2, 0.2f});
  glass->SetLayer(platform::LayerTable::kIgnoreRaycast);
  w.Frames(2);
  EXPECT_EQ(w.pd->ItemPiked.get(), &far->gameObject());
}

TEST(FreeLook, SpecialItemShowsOnlyTheSpecialPickButton) {
  CatTestWorld w;
  Item* gem = w.AddItem("Special", {0, 1, 4});
  gem->isSpecial = true;
  // Switched on by hand so that a button left alone can be told from one switched off; the miss
  // below then has to hide both.
  w.pd->ItemPikBtn->SetActive(true);  // left as it was
  w.Frames(1);
  EXPECT_TRUE(w.Shown(w.pd->SpecialPikBtn));
  EXPECT_TRUE(w.Shown(w.pd->ItemPikBtn)) << "the other button is not touched";
  w.AimAtNothing();
  w.Frames(1);
  EXPECT_FALSE(w.Shown(w.pd->SpecialPikBtn));
  EXPECT_FALSE(w.Shown(w.pd->ItemPikBtn));
}

// The cat stands at the origin; the house's distance is measured from there, not from the eye.
class MouseHouseReach : public ::testing::TestWithParam<std::pair<float, bool>> {};

TEST_P(MouseHouseReach, PlayButtonShowsOnlyCloserThanTwo) {
  const auto [distance, shown] = GetParam();
  CatTestWorld w;
  // The house sits at the cat's own height, so its distance is exactly z. One unit higher, 1.99
  // would measure about 2.23 and the first case would fail.
  auto* house = w.AddWall("House", {0, 0, distance}, {0.5f, 3, 0.5f}, "MouseMachine");
  house->AddComponent<MouseMachine>();
  w.AimAt({0, 0.5f, distance});
  w.Frames(1);
  EXPECT_EQ(w.pd->Mousemachine.get(), house);
  EXPECT_EQ(w.pd->MouseHousePlayBtn(), shown);
}
// The limit is exclusive: 1.99 shows the button and exactly 2 does not.
INSTANTIATE_TEST_SUITE_P(Distances, MouseHouseReach,
                         ::testing::Values(std::pair{1.99f, true}, std::pair{2.0f, false}, std::pair{2.5f, false}));

TEST(FreeLook, MouseHouseKeepsItsButtonWhileTheAimRestsOnAnItemAndHidesOnAMiss) {
  CatTestWorld w;
  // At x -1 and z 1 the house is about 1.41 from the cat, inside the limit of 2.
  auto* house = w.AddWall("House", {-1, 0, 1}, {0.5f, 3, 0.5f}, "MouseMachine");
  w.AddItem("Cup", {1, 1, 4});
  w.AddWall("Wall", {0, 1, 8}, {10, 4, 0.2f});
  w.AimAt({-1, 0.5f, 1});
  w.Frames(1);
  ASSERT_TRUE(w.pd->MouseHousePlayBtn());
  w.AimAt({1, 1, 4});
  w.Frames(1);
  EXPECT_TRUE(w.pd->MouseHousePlayBtn()) << "an item leaves the house alone";
  w.AimAt({0, 1, 8});
  w.Frames(1);
  EXPECT_FALSE(w.pd->MouseHousePlayBtn()) << "another object hides it";
  w.AimAt({-1, 0.5f, 1});
  w.Frames(1);
  w.AimAtNothing();
  w.Frames(1);
  EXPECT_FALSE(w.pd->MouseHousePlayBtn()) << "a miss hides it";
  EXPECT_EQ(w.pd->Mousemachine.get(), house) << "never forgotten";
}

TEST(FreeLook, CoolerShowsTheEffectDrawnAndHidesBothWhenTheAimLeaves) {
  CatTestWorld w;
  w.AddWall("Cooler", {0, 1, 3}, {1, 1, 0.4f}, "cooler");
  w.AddWall("Wall", {3, 1, 3}, {1, 4, 1});
  for (int r : {0, 1}) {
    // Overwrites the draw so that both effects get their turn: 0 shows CoolerWater1 and 1 shows
    // CoolerWater2.
    w.pd->rand = r;
    w.AimAt({0, 1, 3});
    w.Frames(1);
    EXPECT_EQ(w.Shown(w.gm->CoolerWater1), r == 0);
    EXPECT_EQ(w.Shown(w.gm->CoolerWater2), r == 1);
    w.AimAt({3, 1, 3});
    w.Frames(1);
    EXPECT_FALSE(w.Shown(w.gm->CoolerWater1));
    EXPECT_FALSE(w.Shown(w.gm->CoolerWater2));
    // The value may have been drawn anew by now, so just its range is checked.
    EXPECT_TRUE(w.pd->rand == 0 || w.pd->rand == 1);
  }
}

TEST(Holding, AimPointAndCrosshairFollowWhatTheRayMeets) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 2});
  w.AddWall("Wall", {0, 1, 8}, {10, 4, 0.2f});
  w.AddWall("Mom", {3, 1, 5}, {0.6f, 2, 0.6f}, "Granny");
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  ASSERT_EQ(cup->gameObject().parent(), w.pd->ItemPikPos.get());
  EXPECT_FALSE(Outlined(cup)) << "holding switches the outline off";
  EXPECT_FALSE(w.label->gameObject().activeSelf());

  w.AimAt({3, 1, 5});
  w.Frames(1);
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kRed);
  // Mom's box is 0.6 deep around z 5, so its near face is at 5 - 0.3 = 4.7; the wall below gives 8
  // - 0.1 = 7.9 in the same way.
  EXPECT_NEAR(w.pd->hitPoint.z, 4.7f, 0.05f);

  w.AimAt({0, 1, 8});
  w.Frames(1);
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kGreen);
  EXPECT_NEAR(w.pd->hitPoint.z, 7.9f, 0.05f);

  // Capturing starts here so that the message can come only from the miss.
  platform::LogCapture log;
  w.AimAtNothing();
  w.Frames(1);
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kWhite);
  EXPECT_EQ(w.pd->hitPoint, Vec3(0));
  EXPECT_TRUE(log.Contains("in air"));
}

TEST(Holding, FeederShowsTheBottleMessageUntilTheThrow) {
  CatTestWorld w;
  Item* milk = w.AddItem("Milk", {0, 1, 2});
  milk->feeder = true;
  w.Frames(1);
  w.pd->PikBox();
  w.Frames(1);
  EXPECT_TRUE(w.Shown(w.gm->BottleHitMessage));
  // No frame follows the throw, so ThrowBox itself has to take the message down.
  w.pd->ThrowBox();
  EXPECT_FALSE(w.Shown(w.gm->BottleHitMessage));
}

TEST(PunchArmed, MomSetsTheAimAndAMissKeepsIt) {
  CatTestWorld w;
  w.AddWall("Mom", {0, 1, 5}, {0.6f, 2, 0.6f}, "Granny");
  w.AddWall("Wall", {4, 1, 4}, {1, 4, 1});
  // The reward arms the punch and ends free look at once, before a frame runs.
  w.pd->GrantReward(3);
  ASSERT_TRUE(w.pd->isGetPunch);
  ASSERT_FALSE(w.pd->isdetect);
  w.Frames(1);
  EXPECT_TRUE(w.pd->ishitGranny);
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kRed);
  w.AimAtNothing();
  w.Frames(1);
  EXPECT_TRUE(w.pd->ishitGranny) << "a miss keeps the last aim";
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kRed);
  // The miss resets the point although the crosshair and the flag stay, so the flag can be true
  // while the point is zero.
  EXPECT_EQ(w.pd->hitPoint, Vec3(0));
  w.AimAt({4, 1, 4});
  w.Frames(1);
  EXPECT_FALSE(w.pd->ishitGranny);
  EXPECT_EQ(w.Crosshair(), PlayerDetection::kWhite);
}

TEST(NoMode, WithNoFlagTheStepDoesNothing) {
  CatTestWorld w;
  w.AddItem("Cup", {0, 1, 4});
  w.pd->isdetect = false;
  // Black is none of the colours expected in the other modes, so a write by the step would show.
  w.pd->Crosshair->color = platform::Color::Black();
  w.Frames(2);
  EXPECT_FALSE(w.pd->ItemPiked);
  EXPECT_EQ(w.Crosshair(), platform::Color::Black());
}

}  // namespace
