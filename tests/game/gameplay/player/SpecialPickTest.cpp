// The special item is picked only when the rewarded interstitial closes.
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "tests/game/Ads_Data/AdsTestWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks that the closing of an ad, not the button press, completes the pick of a special item.
// SpecialRoom adds a cat, its camera, a hand and one item to the ad test world; two frames then
// let detection find the manager and aim at the item. PikSpecialItem starts the sequence, and the
// outcome is read from ispikItem and the item's parent.
struct SpecialRoom {
  PlayerDetection* pd = nullptr;
  Item* special = nullptr;
  platform::GameObject* hand = nullptr;

  explicit SpecialRoom(platform::World& world) {
    world.layers().SetName(6, "GroundedItem");
    world.layers().SetName(7, "Item");
    platform::World::Construction build(world);
    auto* cat = world.CreateObject("Cat");
    pd = cat->AddComponent<PlayerDetection>();
    pd->detectRange = 10;
    auto* camera = world.CreateObject("Camera", cat);
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({0, 1, 0});
    camera->AddComponent<platform::Camera>();
    hand = world.CreateObject("ItemPikPos", camera);
    pd->ItemPikPos = hand;
    auto* button = world.CreateObject("SpecialPikBtn");
    // Starts hidden, so seeing it shown later proves that the aim reached the item.
    button->SetActive(false);
    pd->SpecialPikBtn = button;
    auto* item = world.CreateObject("Crown");
    item->SetTag("Item");
    // Level with the camera and 3 ahead, within the range of 10, so the ray meets it without any
    // turn.
    item->transform().SetPosition({0, 1, 3});
    item->AddComponent<platform::BoxCollider>()->size = platform::Vec3(0.4f);
    item->AddComponent<platform::Rigidbody>();
    world.CreateObject("Model", item);
    special = item->AddComponent<Item>();
    special->isSpecial = true;
  }
};

TEST(SpecialPick, HappensWhenTheRewardedInterstitialCloses) {
  adstest::AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}, {"AdmobIntertital", true}};
  adstest::AdsTestWorld w(o);
  w.Step(2);
  SpecialRoom room(w.world);
  w.Frames(2);
  ASSERT_EQ(room.pd->mediation.get(), w.manager);
  ASSERT_EQ(room.pd->ItemPiked.get(), &room.special->gameObject());
  ASSERT_TRUE(room.pd->SpecialPikBtn->activeSelf());

  room.pd->PikSpecialItem();
  w.Frame();
  EXPECT_FALSE(room.pd->ispikItem) << "not while the ad shows";
  EXPECT_EQ(room.special->gameObject().parent(), nullptr);
  w.Step(3);
  EXPECT_TRUE(room.pd->ispikItem);
  EXPECT_EQ(room.special->gameObject().parent(), room.hand);
}

TEST(SpecialPick, OfflineNothingIsPicked) {
  adstest::AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}, {"AdmobIntertital", true}};
  adstest::AdsTestWorld w(o);
  w.Step(2);
  SpecialRoom room(w.world);
  w.Frames(2);
  // Going offline after the aim is set leaves the network as the one difference from the test
  // above; the same Step(3) gives a late pick time to show.
  w.SetOnline(false);
  room.pd->PikSpecialItem();
  w.Step(3);
  EXPECT_FALSE(room.pd->ispikItem);
  EXPECT_EQ(room.special->gameObject().parent(), nullptr);
}

}  // namespace
