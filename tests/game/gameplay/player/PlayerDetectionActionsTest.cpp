// Pick, throw and drop, the flags of each operation, skills, push, walk and jump, pick-ups and the
// first-use hint hands.
#include "game/gameplay/items/GunPickUp.h"
#include "tests/game/gameplay/player/CatTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using cattest::CatTestWorld;
using platform::Vec3;

namespace {

// The room holds no item, so the pick has no target. The hint key must stay 0, or an empty press
// would use up the first-pick hint.
TEST(Pick, WithoutATargetNothingHappens) {
  CatTestWorld w;
  w.pd->PikBox();
  EXPECT_TRUE(w.pd->isdetect);
  EXPECT_FALSE(w.pd->ispikItem);
  EXPECT_FALSE(w.Shown(w.pd->ItemThrowBtn));
  EXPECT_EQ(w.Pref("FirtsGrab"), 0);
}

// The pick changes the flags, parent, layer, body and buttons at once, while the item travels to
// the hand over its own duration. Item::ItemPicked turns true only on arrival, so code that needs
// the item in the hand must not rely on ispikItem alone.
TEST(Pick, MovesTheItemIntoTheHandAndArmsTheThrow) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 3});
  // At 0.02 s a frame, 0.2 s is 10 frames. The checks below come after 5 and 11 frames, in the
  // middle of the move and one frame past its end.
  cup->t = 0.2f;
  w.Frames(1);
  platform::LogCapture log;
  w.pd->PikBox();
  EXPECT_FALSE(w.pd->isdetect);
  EXPECT_TRUE(w.pd->ispikItem);
  EXPECT_EQ(cup->gameObject().parent(), w.pd->ItemPikPos.get());
  EXPECT_EQ(cup->gameObject().layer(), w.itemLayer);
  EXPECT_TRUE(HasAll(cup->rb->constraints, platform::RigidbodyConstraints::FreezeAll));
  EXPECT_FALSE(cup->rb->useGravity);
  EXPECT_FALSE(w.Shown(w.pd->ItemPikBtn));
  EXPECT_TRUE(w.Shown(w.pd->ItemThrowBtn));
  EXPECT_TRUE(log.Contains("+++++++++++++++++++++ Pick Box +++++++++++++++++++"));
  EXPECT_FALSE(Item::ItemPicked) << "not before the move completes";
  w.Seconds(0.1f);
  EXPECT_FALSE(Item::ItemPicked);
  w.Seconds(0.12f);
  EXPECT_TRUE(Item::ItemPicked);
  EXPECT_NEAR(cup->transform().localPosition().x, 0, 1e-4);
  EXPECT_NEAR(cup->transform().localPosition().z, 0, 1e-4);
}

// No frame runs between the pick and the checks, so a zero duration has to finish inside PikBox
// itself.
TEST(Pick, ZeroDurationReachesTheHandAtOnce) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 3});
  cup->t = 0;
  w.Frames(1);
  w.pd->PikBox();
  EXPECT_TRUE(Item::ItemPicked);
  EXPECT_EQ(cup->transform().localPosition(), Vec3(0));
}

// Three things hang on the first pick: the grab hint goes for good, "StartCut" is set, and the
// throw button appears with a hint of its own.
TEST(Pick, FirstPickCompletesTheGrabHintAndArmsTheAdPrompt) {
  CatTestWorld w;
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  EXPECT_TRUE(w.Shown(w.pd->Grab_Hand)) << "aiming at an item shows the grab hint";
  w.pd->PikBox();
  EXPECT_FALSE(w.Shown(w.pd->Grab_Hand));
  EXPECT_EQ(w.Pref("FirtsGrab"), 1);
  EXPECT_EQ(w.Pref("StartCut"), 1) << "the in-game ad prompt was armed";
  EXPECT_TRUE(w.Shown(w.pd->Attack_Hand)) << "the throw button brings its hint";
}

TEST(Pick, LaterPicksShowNoGrabHint) {
  CatTestWorld w;
  // Both keys are needed, because the grab and throw hints are each held back by their own key.
  w.prefs->SetInt("FirtsGrab", 1);
  w.prefs->SetInt("FirtsAttack", 1);
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  EXPECT_FALSE(w.Shown(w.pd->Grab_Hand));
  w.pd->PikBox();
  EXPECT_FALSE(w.Shown(w.pd->Attack_Hand));
  EXPECT_EQ(w.Pref("StartCut"), 0) << "only the first pick arms the prompt";
}

TEST(Pick, StartsMomWanderingOnce) {
  CatTestWorld w;
  // Mom stands well to the side of the camera's line along +z, so the cup stays the aimed target.
  cattest::Mom mom(w, {5, 1, 5});
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  ASSERT_FALSE(mom.granny->StartMove);
  w.pd->PikBox();
  EXPECT_TRUE(mom.granny->StartMove);
}

// The room has no ad manager, so a special item cannot be granted. The request must leave both the
// flags and the item's parent untouched.
TEST(SpecialPick, WithoutAnAdManagerNothingHappens) {
  CatTestWorld w;
  Item* gem = w.AddItem("Special", {0, 1, 3});
  gem->isSpecial = true;
  w.Frames(1);
  w.pd->PikSpecialItem();
  w.Frames(1);
  EXPECT_FALSE(w.pd->ispikItem);
  EXPECT_EQ(gem->gameObject().parent(), nullptr);
}

// Follows a throw from the aim to the landing. The flight ends on contact, which clears attack and
// Item::ItemPicked, sets hit, gives gravity back and moves the item to the grounded layer.
TEST(Throw, FliesToTheAimedPointAndLandsOnTheWall) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 2});
  w.AddWall("Wall", {0, 1, 8}, {10, 4, 0.2f});
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  // The cup now sits in the hand, to the side of the camera's line, so this frame's aim passes it
  // and reaches the wall. The wall is centred at 8 and 0.2 deep, which puts its near face at 7.9.
  w.Frames(1);
  ASSERT_NEAR(w.pd->hitPoint.z, 7.9f, 0.05f);
  platform::LogCapture log;
  w.pd->ThrowBox();
  EXPECT_TRUE(w.pd->isdetect);
  EXPECT_FALSE(w.pd->ispikItem);
  EXPECT_FALSE(w.Shown(w.pd->ItemThrowBtn));
  EXPECT_EQ(w.Pref("FirtsAttack"), 1);
  EXPECT_FALSE(w.Shown(w.pd->Attack_Hand));
  EXPECT_TRUE(cup->attack);
  EXPECT_EQ(cup->gameObject().parent(), nullptr);
  EXPECT_TRUE(log.Contains("+++++++++++++++++++++ Throw Box +++++++++++++++++++"));
  // 30 units a second: 7.4 units in about a quarter of a second.
  w.Seconds(0.1f);
  // Five frames at 30 units a second cover 3 units, so the cup has gone from about 0.5 to about
  // 3.5 and is still short of the wall.
  EXPECT_TRUE(cup->attack);
  EXPECT_GT(cup->transform().position().z, 2.5f);
  w.Seconds(0.4f);
  EXPECT_TRUE(log.Contains("Collision Occour"));
  EXPECT_FALSE(cup->attack);
  EXPECT_TRUE(cup->hit);
  EXPECT_FALSE(Item::ItemPicked);
  EXPECT_TRUE(cup->rb->useGravity);
  EXPECT_EQ(cup->gameObject().layer(), w.groundedLayer);
  EXPECT_EQ(cup->gameObject().tag(), "Item") << "no pieces: it can be picked again";
  EXPECT_LT(cup->transform().position().z, 8.0f) << "the wall stops it";
}

TEST(Throw, NothingAimedFliesToAHundredAheadOfTheCameraAndHangsThere) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 2});
  // A range of 3 still reaches the cup at 2, so it can be picked before the camera turns away.
  w.pd->detectRange = 3;
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  w.camera->transform().SetEulerAngles({0, 90, 0});
  w.Frames(1);
  // A hit point of zero stands for an aim that found nothing, and ThrowBox then takes the point
  // 100 units ahead as its target.
  ASSERT_EQ(w.pd->hitPoint, Vec3(0));
  w.pd->ThrowBox();
  const Vec3 ahead = w.camera->transform().position() + 100.0f * w.camera->transform().forward();
  EXPECT_NEAR(cup->target.x, ahead.x, 1e-3);
  EXPECT_NEAR(cup->target.z, ahead.z, 1e-3);
  // Four seconds at 30 units a second would cover 120 units, more than the distance to the target,
  // so an unclamped flight would end past it.
  w.Seconds(4);
  EXPECT_NEAR(platform::Distance(cup->transform().position(), ahead), 0, 1e-3) << "never overshoots";
  EXPECT_TRUE(cup->attack) << "still in aimed flight";
}

// Aiming alone already fills pickiteminfo, so ThrowBox must not take that pointer as proof that an
// item is held. The milk here is aimed at but never picked.
TEST(Throw, WithNothingHeldOnlyHidesTheBottleMessage) {
  CatTestWorld w;
  w.gm->BottleHitMessage->SetActive(true);
  Item* milk = w.AddItem("Milk", {0, 1, 3});
  milk->feeder = true;
  w.Frames(1);
  ASSERT_EQ(w.pd->pickiteminfo.get(), milk);
  w.pd->ThrowBox();
  EXPECT_FALSE(w.Shown(w.gm->BottleHitMessage));
  EXPECT_FALSE(milk->attack);
  EXPECT_TRUE(w.pd->isdetect);
}

// A drop differs from a throw in what it leaves alone: the mode flags, Item::ItemPicked and the
// item layer all stay as the pick set them, and attack is never set.
TEST(Drop, TossesTheItemForwardWithGravityAndKeepsTheModeAndThePickFlag) {
  CatTestWorld w;
  // The vase has pieces, so a break would be possible and the checks on its tag and enabled state
  // mean something.
  Item* vase = w.AddItem("Vase", {0, 1, 2}, true);
  w.AddWall("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  ASSERT_TRUE(Item::ItemPicked);
  w.pd->ThrowItemRandom();
  EXPECT_TRUE(w.pd->ispikItem) << "the flags are not changed";
  EXPECT_FALSE(w.pd->isdetect);
  EXPECT_FALSE(w.Shown(w.pd->ItemThrowBtn));
  EXPECT_EQ(w.Pref("FirtsAttack"), 1);
  EXPECT_EQ(vase->gameObject().parent(), nullptr);
  EXPECT_TRUE(vase->rb->useGravity);
  EXPECT_FALSE(vase->attack);
  w.Seconds(2);
  // The floor's top is at 0 and the box is 0.4 high, so a resting vase has its centre near 0.2,
  // well under this limit.
  EXPECT_LT(vase->transform().position().y, 0.5f) << "it fell";
  EXPECT_EQ(vase->gameObject().tag(), "Item") << "a drop never breaks";
  EXPECT_TRUE(vase->enabled());
  EXPECT_TRUE(Item::ItemPicked) << "a drop does not clear the pick flag";
  EXPECT_EQ(vase->gameObject().layer(), w.itemLayer);
}

// The flags table: each operation from a state its guard accepts; blank cells stay as they were.
struct FlagsRow {
  const char* name;
  bool before[3];  // isdetect, ispikItem, isGetPunch
  // Runs once, between setting the flags and reading them back.
  std::function<void(CatTestWorld&)> op;
  // Expected values in the same order as before. A flag that the operation leaves alone repeats
  // its earlier value, as isGetPunch does in the PikBox row.
  bool after[3];
};

class FlagsTable : public ::testing::TestWithParam<FlagsRow> {};

TEST_P(FlagsTable, SetsTheModeFlags) {
  const FlagsRow& row = GetParam();
  CatTestWorld w;
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  // The pick needs an aimed item, so the frame above must have found the cup. The flags are then
  // written directly, which gives each row its starting state without running other operations
  // first.
  ASSERT_TRUE(w.pd->ItemPiked);
  w.pd->isdetect = row.before[0];
  w.pd->ispikItem = row.before[1];
  w.pd->isGetPunch = row.before[2];
  row.op(w);
  EXPECT_EQ(w.pd->isdetect, row.after[0]) << row.name;
  EXPECT_EQ(w.pd->ispikItem, row.after[1]) << row.name;
  EXPECT_EQ(w.pd->isGetPunch, row.after[2]) << row.name;
}

// AttackPunchBtn has two rows because isGetPunch guards it: when true, the call goes from {false,
// true, true} to {true, false, false}, and when false, nothing changes. FireGun also returns to
// free look but leaves isGetPunch as it was. The gun grants change none of the three flags,
// whether or not an item is held.
INSTANTIATE_TEST_SUITE_P(
    Operations, FlagsTable,
    ::testing::Values(
        FlagsRow{"PikBox", {true, false, true}, [](CatTestWorld& w) { w.pd->PikBox(); }, {false, true, true}},
        FlagsRow{"ThrowBox", {false, true, true}, [](CatTestWorld& w) { w.pd->ThrowBox(); }, {true, false, true}},
        FlagsRow{"ThrowItemRandom", {false, true, true}, [](CatTestWorld& w) { w.pd->ThrowItemRandom(); },
                 {false, true, true}},
        FlagsRow{"GunGrantInFreeLook", {true, false, false}, [](CatTestWorld& w) { w.pd->GrantReward(1); },
                 {true, false, false}},
        FlagsRow{"GunGrantWhileHolding", {false, true, false}, [](CatTestWorld& w) { w.pd->GrantReward(2); },
                 {false, true, false}},
        FlagsRow{"GetPunch", {true, true, false}, [](CatTestWorld& w) { w.pd->GetPunch(); }, {false, true, true}},
        FlagsRow{"AttackPunchBtn", {false, true, true}, [](CatTestWorld& w) { w.pd->AttackPunchBtn(); },
                 {true, false, false}},
        FlagsRow{"AttackPunchBtnUnarmed", {false, true, false}, [](CatTestWorld& w) { w.pd->AttackPunchBtn(); },
                 {false, true, false}},
        FlagsRow{"FireGun", {false, true, true}, [](CatTestWorld& w) { w.pd->FireGun(); }, {true, false, true}}),
    [](const ::testing::TestParamInfo<FlagsRow>& info) { return std::string(info.param.name); });

TEST(Skills, GunGrantShowsTheGunAndCreatesTheShotInThePaw) {
  CatTestWorld w;
  // The three grants run in one world on purpose, so the shots add up under spawnPoint and can be
  // counted after the loop.
  for (int skill : {0, 1, 2}) {
    w.pd->GrantReward(skill);
    ASSERT_TRUE(w.pd->fireball) << skill;
    EXPECT_EQ(w.pd->fireball->parent(), w.pd->spawnPoint.get());
    EXPECT_EQ(w.pd->fireball->transform().localPosition(), Vec3(0));
    EXPECT_TRUE(w.pd->fireball->activeSelf()) << "the template waits switched off; its copy is live";
    const char* names[] = {"yellowBall", "greenBall", "blueBall"};
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and allows the copy's name to carry a suffix.
    EXPECT_EQ(w.pd->fireball->name().rfind(names[skill], 0), 0u) << w.pd->fireball->name();
    EXPECT_EQ(w.pd->curr_skill, skill);
  }
  EXPECT_EQ(w.pd->spawnPoint->ChildCount(), 3u) << "earlier shots stay in the paw";
  EXPECT_TRUE(w.Shown(w.pd->Fire_gun));
  EXPECT_TRUE(w.Shown(w.pd->GunBtn));
  EXPECT_TRUE(w.Shown(w.pd->gun_Hand));
  EXPECT_FALSE(w.Shown(w.gm->EnvVideoPickups));
}

// The button goes at once, while the gun stays for the shot. The checks fall at 1.4 s and 1.6 s
// after firing.
TEST(Skills, FireHidesTheButtonAndTheGunAfterOneAndAHalfSeconds) {
  CatTestWorld w;
  w.pd->GrantReward(0);
  w.pd->FireGun();
  EXPECT_EQ(w.Pref("FirtsGun"), 1);
  EXPECT_FALSE(w.Shown(w.pd->gun_Hand));
  EXPECT_FALSE(w.Shown(w.pd->GunBtn));
  w.Seconds(1.4f);
  EXPECT_TRUE(w.Shown(w.pd->Fire_gun));
  w.Seconds(0.2f);
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun));
}

// The slot is still recorded in curr_skill, although it arms neither a gun nor the glove.
TEST(Skills, SlotFourOnlyHidesTheZones) {
  CatTestWorld w;
  w.pd->GrantReward(4);
  EXPECT_FALSE(w.Shown(w.gm->EnvVideoPickups));
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun));
  EXPECT_FALSE(w.pd->isGetPunch);
  EXPECT_FALSE(w.pd->fireball);
  EXPECT_EQ(w.pd->curr_skill, 4);
}

// The glove takes the place of the held item, which is let go as in a drop: it leaves the hand,
// gets gravity back and completes the throw hint, although the player never threw it.
TEST(Skills, GloveWhileHoldingDropsTheItemAndArmsThePunch) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 2});
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  w.pd->GrantReward(3);
  EXPECT_EQ(cup->gameObject().parent(), nullptr);
  EXPECT_TRUE(cup->rb->useGravity);
  EXPECT_FALSE(w.Shown(w.pd->ItemThrowBtn));
  EXPECT_EQ(w.Pref("FirtsAttack"), 1);
  EXPECT_TRUE(w.pd->isGetPunch);
  EXPECT_TRUE(w.Shown(w.pd->punch));
  EXPECT_TRUE(w.Shown(w.pd->PunchBtn));
  EXPECT_TRUE(w.Shown(w.pd->Punch_Hand));
  EXPECT_FALSE(w.Shown(w.pd->Fire_gun)) << "the glove is not a gun";
  EXPECT_FALSE(w.Shown(w.gm->EnvVideoPickups));
}

TEST(Skills, PunchCompletesItsHintAndHidesItsButton) {
  CatTestWorld w;
  w.pd->GrantReward(3);
  w.pd->AttackPunchBtn();
  EXPECT_EQ(w.Pref("FirtsPunch"), 1);
  EXPECT_FALSE(w.Shown(w.pd->Punch_Hand));
  EXPECT_FALSE(w.Shown(w.pd->PunchBtn));
  // The glove is granted again, but "FirtsPunch" is now 1, so this time it comes without its hint.
  w.pd->GrantReward(3);
  EXPECT_FALSE(w.Shown(w.pd->Punch_Hand)) << "hidden for good";
}

// The first window would close at 0.5 s. The second push at 0.3 s moves the end to 0.8 s, so the
// checks at 0.7 s and 0.82 s fall on either side of it.
TEST(Push, OpensAHalfSecondWindowThatASecondPushExtends) {
  CatTestWorld w;
  w.pd->AttackCat();
  EXPECT_TRUE(w.pd->isPunch);
  w.Seconds(0.3f);
  w.pd->AttackCat();
  w.Seconds(0.4f);
  EXPECT_TRUE(w.pd->isPunch) << "0.7 s after the first push, 0.4 s after the second";
  w.Seconds(0.12f);
  EXPECT_FALSE(w.pd->isPunch);
}

TEST(WalkAndJump, DriveTheAnimatorBools) {
  CatTestWorld w;
  w.pd->CatWalk(true);
  EXPECT_TRUE(w.catAnim->GetBool("isWalking"));
  w.pd->CatWalk(false);
  EXPECT_FALSE(w.catAnim->GetBool("isWalking"));

  // The release has no effect on the bool, which is cleared by a timer from the first press. The
  // second press at 0.5 s does not put that timer off, so the bool is off by 1.02 s.
  w.pd->CatJump(false);
  EXPECT_FALSE(w.catAnim->GetBool("isJumping")) << "a release without a press does nothing";
  w.pd->CatJump(true);
  EXPECT_TRUE(w.catAnim->GetBool("isJumping"));
  w.Seconds(0.5f);
  w.pd->CatJump(true);
  w.pd->CatJump(false);
  EXPECT_TRUE(w.catAnim->GetBool("isJumping")) << "the release leaves it set";
  w.Seconds(0.52f);
  EXPECT_FALSE(w.catAnim->GetBool("isJumping")) << "the first press's clear still runs";
}

TEST(DeathPose, SwapsTheStandingCatForItsBody) {
  CatTestWorld w;
  w.pd->DieCat();
  EXPECT_FALSE(w.Shown(w.pd->CatFoot));
  EXPECT_TRUE(w.Shown(w.pd->CatBody));
}

TEST(Car, HitcarSetsAndHitcarnotClears) {
  CatTestWorld w;
  w.pd->Hitcar();
  EXPECT_TRUE(w.pd->breakcar);
  w.pd->Hitcarnot();
  EXPECT_FALSE(w.pd->breakcar);
}

// ---- Pick-ups ----

platform::GameObject* PickUp(CatTestWorld& w, const char* tag) {
  // The object has no collider, so physics never reports it and a contact happens only when a test
  // sends one.
  auto* o = w.world.CreateObject(std::string(tag) + "Object");
  o->SetTag(tag);
  return o;
}

// Delivers the trigger event straight to the cat without a physics step. Only the other object is
// filled in, and the contact's remaining fields keep their defaults.
void Enter(CatTestWorld& w, platform::GameObject* other) {
  platform::Contact c;
  c.gameObject = other;
  w.world.SendContact(*w.cat, platform::World::ContactEvent::TriggerEnter, c);
}

// Goes through real physics, unlike the tests that send the contact themselves. The cat starts 1
// unit away, out of reach of its 0.3 trigger, and is then moved onto the gem. Two frames follow,
// and the gem must still pay only once.
TEST(PickUps, WalkingIntoAGemPaysACoin) {
  CatTestWorld w;
  auto* gem = w.AddWall("Gem", {0, 0, 1}, Vec3(0.3f), "Gem");
  w.Frames(1);
  w.cat->transform().SetPosition({0, 0, 1});
  w.Frames(2);
  EXPECT_FALSE(gem->activeSelf());
  EXPECT_EQ(w.Pref("CatCoins"), 1);
}

struct PickUpRow {
  const char* tag;
  // "CatCoins" afterwards, starting from an empty store.
  int coins;
  int keys;  // "CatKeys" afterwards, from 1 before
  // The quests in which this tag adds one to the target count. In the others it still pays but
  // does not count.
  std::vector<int> countingQuests;
};

class PickUpsTable : public ::testing::TestWithParam<PickUpRow> {};

TEST_P(PickUpsTable, PaysAndCountsOnlyInItsQuests) {
  const PickUpRow& row = GetParam();
  for (int quest = 0; quest <= 9; ++quest) {
    // A new world for each quest keeps the target count and the coins from carrying over.
    CatTestWorld w;
    w.prefs->SetInt("Quest", quest);
    w.prefs->SetInt("CatKeys", 1);
    auto* o = PickUp(w, row.tag);
    Enter(w, o);
    const bool counts = std::find(row.countingQuests.begin(), row.countingQuests.end(), quest) !=
                        row.countingQuests.end();
    EXPECT_EQ(w.gm->TargetAchived, counts ? 1.0f : 0.0f) << row.tag << " in quest " << quest;
    EXPECT_EQ(w.Pref("CatCoins"), row.coins) << row.tag;
    EXPECT_EQ(w.Pref("CatKeys"), row.keys) << row.tag;
  }
}

// A key raises "CatKeys" from 1 to 2, a chest spends the one key and pays 10 coins, and the "Coin"
// tag neither pays nor counts in any quest.
INSTANTIATE_TEST_SUITE_P(Tags, PickUpsTable,
                         ::testing::Values(PickUpRow{"Gem", 1, 1, {2, 7}}, PickUpRow{"Key", 0, 2, {4, 8}},
                                           PickUpRow{"ChestBox", 10, 0, {4, 8}}, PickUpRow{"Coin", 0, 1, {}}),
                         [](const ::testing::TestParamInfo<PickUpRow>& info) { return std::string(info.param.tag); });

TEST(PickUps, GemAndKeyHideTheirObjects) {
  CatTestWorld w;
  auto* gem = PickUp(w, "Gem");
  auto* key = PickUp(w, "Key");
  Enter(w, gem);
  Enter(w, key);
  EXPECT_FALSE(gem->activeSelf());
  EXPECT_FALSE(key->activeSelf());
}

TEST(PickUps, ChestWithoutAKeyStaysClosedAndOpensOnALaterVisit) {
  CatTestWorld w;
  auto* chest = PickUp(w, "ChestBox");
  // The animator sits on a child of the chest, so opening it has to look below the object that was
  // touched.
  auto* lid = w.world.CreateObject("Lid", chest);
  auto controller = std::make_shared<platform::AnimatorController>("Chest");
  controller->AddParameter("openChest", platform::AnimatorParameterType::Trigger).AddState("Closed").AddState("Open");
  controller->AddTransition("Closed", "Open").conditions.push_back({"openChest", platform::ConditionMode::If, 0});
  auto* anim = lid->AddComponent<platform::Animator>();
  anim->controller = controller;
  auto* keysText = w.world.CreateObject("Keys")->AddComponent<platform::Text>();
  w.gm->KeysCounter = keysText;
  w.Frames(1);

  Enter(w, chest);
  EXPECT_EQ(chest->tag(), "ChestBox");
  EXPECT_EQ(w.Pref("CatCoins"), 0);
  // The animator changes state only when a frame runs, so without this step "Closed" would hold
  // even if the trigger had been set.
  w.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Closed");

  w.prefs->SetInt("CatKeys", 1);
  Enter(w, chest);
  // Losing the tag is what keeps an opened chest from taking another key and paying again.
  EXPECT_EQ(chest->tag(), "Untagged");
  EXPECT_EQ(w.Pref("CatKeys"), 0);
  EXPECT_EQ(keysText->text, "0") << "the shown count follows";
  EXPECT_EQ(w.Pref("CatCoins"), 10);
  w.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Open");
}

TEST(PickUps, LeavingASkillZoneLetsItsOfferOpenAgain) {
  CatTestWorld w;
  for (const char* tag : {"GunShoks", "Punch"}) {
    auto* zone = PickUp(w, tag);
    auto* pickUp = zone->AddComponent<GunPickUp>();
    pickUp->isShowPanel = true;
    platform::Contact c;
    c.gameObject = zone;
    w.world.SendContact(*w.cat, platform::World::ContactEvent::TriggerExit, c);
    EXPECT_FALSE(pickUp->isShowPanel) << tag;
  }
  // This object carries the same component but a different tag, which shows that the exit goes by
  // the tag and not by the component.
  auto* other = PickUp(w, "Gem");
  auto* stray = other->AddComponent<GunPickUp>();
  stray->isShowPanel = true;
  platform::Contact c;
  c.gameObject = other;
  w.world.SendContact(*w.cat, platform::World::ContactEvent::TriggerExit, c);
  EXPECT_TRUE(stray->isShowPanel) << "only zones are cleared";
}

// ---- Hint hands ----

TEST(HintHands, EachShowsWhileItsKeyIsZero) {
  CatTestWorld w;
  // Called directly, so the throw hint depends on its button and its key, not on an item being
  // held.
  w.pd->ItemThrowBtnStatus(true);
  EXPECT_TRUE(w.Shown(w.pd->Attack_Hand));
  w.pd->GrantReward(1);
  EXPECT_TRUE(w.Shown(w.pd->gun_Hand));
  w.pd->GetPunch();
  EXPECT_TRUE(w.Shown(w.pd->Punch_Hand));
}

TEST(HintHands, NoneShowsOnceItsFirstUseIsDone) {
  CatTestWorld w;
  for (const char* key : {"FirtsGrab", "FirtsAttack", "FirtsPunch", "FirtsGun"}) w.prefs->SetInt(key, 1);
  // The grab hint comes from aiming, so an item has to be in view for its absence to mean
  // anything. The other three hints are prompted by the calls below.
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  w.pd->ItemThrowBtnStatus(true);
  w.pd->GrantReward(1);
  w.pd->GetPunch();
  EXPECT_FALSE(w.Shown(w.pd->Grab_Hand));
  EXPECT_FALSE(w.Shown(w.pd->Attack_Hand));
  EXPECT_FALSE(w.Shown(w.pd->gun_Hand));
  EXPECT_FALSE(w.Shown(w.pd->Punch_Hand));
}

// Throw and drop share one hint and one key, so whichever comes first completes it.
TEST(HintHands, ThrowHintIsCompletedByADropToo) {
  CatTestWorld w;
  w.AddItem("Cup", {0, 1, 3});
  w.Frames(1);
  w.pd->PikBox();
  ASSERT_TRUE(w.Shown(w.pd->Attack_Hand));
  w.pd->ThrowItemRandom();
  EXPECT_FALSE(w.Shown(w.pd->Attack_Hand));
  EXPECT_EQ(w.Pref("FirtsAttack"), 1);
}

}  // namespace
