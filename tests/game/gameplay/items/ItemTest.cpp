// What an item does when picked, thrown, dropped and when it hits something: a wall, Mom, a
// trigger, a balloon, the cat's push.
#include "tests/game/gameplay/player/CatTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using cattest::CatTestWorld;
using cattest::Mom;
using platform::Vec3;

namespace {

// An item resting at `at`, already "in the hand" as far as the pick flag goes, thrown at `point`.
void ThrowFrom(CatTestWorld& w, Item* item, Vec3 point) {
  // One frame first, so that the item's first-frame setup, which switches its gravity off, is done
  // before it flies.
  w.Frames(1);
  // The flag is static, shared by all items and kept from one test to the next, so it is set here
  // rather than assumed. Without it the impact would do nothing.
  Item::ItemPicked = true;
  item->ThrowBox(point);
}

TEST(ItemLife, EnableSetsTheGroundedLayerAndFindsCollaboratorsAndTheFirstFrameSwitchesGravityOff) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 3});
  EXPECT_EQ(cup->gameObject().layer(), w.groundedLayer);
  EXPECT_EQ(cup->playerDetection.get(), w.pd);
  EXPECT_EQ(cup->gameManager.get(), w.gm);
  w.Seconds(1);
  EXPECT_FALSE(cup->rb->useGravity);
  EXPECT_NEAR(cup->transform().position().y, 1, 1e-4) << "it floats where the scene put it";
}

// Rotation goes by frames and movement by time: 5 frames turn it 5 × 10 = 50 degrees and carry it
// 5 × 0.02 × 30 = 3 units, from z 0.5 to 3.5. The aim at z 100 is far enough that it cannot arrive
// meanwhile.
TEST(ItemFlight, SpinsByItsAnglePerFrameAndMovesAtThirtyUnitsASecond) {
  CatTestWorld w;
  Item* dart = w.AddItem("Dart", {0, 1, 0.5f});
  dart->rotate = true;
  dart->rotate_Angle = 10;
  ThrowFrom(w, dart, {0, 1, 100});
  w.Frames(5);
  EXPECT_NEAR(dart->transform().position().z, 0.5f + 5 * 0.02f * 30, 1e-3);
  EXPECT_NEAR(dart->transform().eulerAngles().x, 50, 0.1);
}

// Quests 0, 3 and 6 are the counter-cases: the vase breaks just the same but the target stays at
// 0.
TEST(ItemImpact, WallWithPiecesBreaksAndCountsInQuestsOneAndFive) {
  for (int quest : {0, 1, 3, 5, 6}) {
    CatTestWorld w;
    w.prefs->SetInt("Quest", quest);
    // Six units to the side of the throw, so she cannot be what the vase hits.
    Mom mom(w, {6, 1, 0});
    Item* vase = w.AddItem("Vase", {0, 1, 0.5f}, true);
    w.AddWall("Wall", {0, 1, 4}, {4, 4, 0.2f});
    platform::LogCapture log;
    // The aim is the wall's near face: centre 4 less half of its 0.2 thickness. The 3.4 units take
    // about 0.11 s at 30 units a second, well within the 0.3 s below.
    ThrowFrom(w, vase, {0, 1, 3.9f});
    w.Seconds(0.3f);
    EXPECT_TRUE(log.Contains("Collision Occour")) << quest;
    EXPECT_FALSE(log.Contains("Hit with granny"));
    EXPECT_EQ(vase->gameObject().tag(), "Untagged");
    EXPECT_FALSE(vase->gameObject().FirstChild()->activeSelf()) << "the intact model hides";
    EXPECT_TRUE(vase->ItemPieces->activeSelf());
    EXPECT_FALSE(vase->enabled());
    EXPECT_FALSE(vase->rb) << "its body is gone";
    EXPECT_EQ(w.gm->TargetAchived, (quest == 1 || quest == 5) ? 1.0f : 0.0f) << quest;
    EXPECT_TRUE(mom.Angry()) << "a break angers Mom";
    // The impact clears the shared flag, so a later contact does not count as this throw's.
    EXPECT_FALSE(Item::ItemPicked);
  }
}

// The ball has no pieces, so quests 1 and 5, which count breaks, must stay at 0 although the throw
// did hit.
TEST(ItemImpact, MomWithoutPiecesMakesHerChaseAndCountsInQuestsThreeAndSix) {
  for (int quest : {1, 3, 5, 6}) {
    CatTestWorld w;
    w.prefs->SetInt("Quest", quest);
    Mom mom(w, {0, 1, 4});
    Item* ball = w.AddItem("Ball", {0, 1, 0.5f});
    platform::LogCapture log;
    ThrowFrom(w, ball, {0, 1, 3.7f});
    w.Seconds(0.3f);
    // The general collision message comes first and the one for Mom second; for a wall the second
    // is absent.
    EXPECT_TRUE(log.InOrder({"Collision Occour", "Hit with granny"})) << quest;
    EXPECT_TRUE(ball->hit);
    EXPECT_FALSE(ball->attack);
    EXPECT_TRUE(ball->rb->useGravity);
    EXPECT_EQ(ball->gameObject().tag(), "Item") << "no pieces, no break";
    // Back on the grounded layer, where it lay before it was picked.
    EXPECT_EQ(ball->gameObject().layer(), w.groundedLayer);
    EXPECT_TRUE(mom.hitFx->activeSelf()) << "she was hit";
    EXPECT_TRUE(w.gm->survival) << "the survival timer restarted";
    EXPECT_EQ(w.gm->TargetAchived, (quest == 3 || quest == 6) ? 1.0f : 0.0f) << quest;
  }
}

TEST(ItemImpact, MomWithPiecesBreaksAndCountsBothWays) {
  // Quest 1 counts the break, quest 3 the hit; each counts once.
  for (int quest : {1, 3}) {
    CatTestWorld w;
    w.prefs->SetInt("Quest", quest);
    // She stands on the line of the throw, so one contact is both a break and a hit.
    Mom mom(w, {0, 1, 4});
    Item* vase = w.AddItem("Vase", {0, 1, 0.5f}, true);
    ThrowFrom(w, vase, {0, 1, 3.7f});
    w.Seconds(0.3f);
    EXPECT_EQ(vase->gameObject().tag(), "Untagged");
    EXPECT_EQ(w.gm->TargetAchived, 1.0f) << quest;
  }
}

// Runs the whole cycle through the cat's controller instead of calling the item directly: pick,
// throw, fall, aim, pick again.
TEST(ItemImpact, LandedItemWithoutPiecesCanBeAimedAtAndPickedAgain) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 2});
  w.AddWall("Wall", {0, 1, 5}, {10, 4, 0.2f});
  // Its top is at y 0 (centre -0.1 plus half of 0.2), so the cup has something to come to rest on.
  w.AddWall("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
  w.Frames(1);
  w.pd->PikBox();
  // Longer than the 0.1 s move into the paw, so the throw starts from there.
  w.Seconds(0.2f);
  w.Frames(1);
  w.pd->ThrowBox();
  w.Seconds(2);
  ASSERT_TRUE(cup->hit);
  const Vec3 rest = cup->transform().position();
  EXPECT_LT(rest.y, 0.5f) << "gravity brought it down";
  // The cup lies somewhere new, so the aim has to move to it, and a frame has to pass before
  // `ItemPiked` names it.
  w.AimAt(rest);
  w.Frames(1);
  ASSERT_EQ(w.pd->ItemPiked.get(), &cup->gameObject());
  w.pd->PikBox();
  EXPECT_EQ(cup->gameObject().parent(), w.pd->ItemPikPos.get());
  // In the paw it changes from the grounded layer to the item layer, and the gravity that the
  // impact switched on goes off again.
  EXPECT_EQ(cup->gameObject().layer(), w.itemLayer);
  EXPECT_FALSE(cup->rb->useGravity);
}

// The aim at z 20 lies far behind the zone, so it is the trigger and not the arrival that ends the
// flight.
TEST(ItemImpact, TriggerStopsTheFlightAndBreaks) {
  CatTestWorld w;
  Item* vase = w.AddItem("Vase", {0, 1, 0.5f}, true);
  auto* zone = w.AddWall("Zone", {0, 1, 3}, {3, 3, 0.5f});
  zone->GetComponent<platform::BoxCollider>()->isTrigger = true;
  ThrowFrom(w, vase, {0, 1, 20});
  w.Seconds(0.3f);
  EXPECT_FALSE(vase->attack);
  EXPECT_TRUE(vase->hit);
  EXPECT_FALSE(Item::ItemPicked);
  EXPECT_EQ(vase->gameObject().tag(), "Untagged");
  // The zone ends at z 3.25 and a frame covers 0.6, so a stop one frame late still lies below 4.
  // Unstopped, the vase would be near 9.5 by now.
  EXPECT_LT(vase->transform().position().z, 4) << "stopped inside the trigger";
}

TEST(ItemImpact, BalloonStopsAnyItemButOnlyADartPopsAndNothingBreaks) {
  for (bool dart : {true, false}) {
    CatTestWorld w;
    // The name is the same in both runs, so `isDart` alone differs. The item has pieces, so a
    // break would show in its tag.
    Item* item = w.AddItem("Dart", {0, 1, 0.5f}, true);
    item->isDart = dart;
    auto* balloon = w.AddWall("RedBalloon", {0, 1, 3}, Vec3(0.6f), "Baloons");
    balloon->GetComponent<platform::BoxCollider>()->isTrigger = true;
    platform::LogCapture log;
    ThrowFrom(w, item, {0, 1, 20});
    w.Seconds(0.3f);
    EXPECT_TRUE(log.Contains("RedBalloon")) << dart;
    EXPECT_FALSE(item->attack);
    EXPECT_TRUE(item->rb->useGravity);
    EXPECT_EQ(item->gameObject().tag(), "Item") << "a balloon breaks nothing";
    EXPECT_TRUE(item->enabled());
  }
}

// The zone is the one that stops and breaks the vase in the trigger test; the missing pick flag is
// what makes the difference.
TEST(ItemImpact, ContactsOutsideAnAimedFlightDoNothing) {
  CatTestWorld w;
  Item* cup = w.AddItem("Cup", {0, 1, 0.5f}, true);
  auto* zone = w.AddWall("Zone", {0, 1, 3}, {3, 3, 0.5f});
  zone->GetComponent<platform::BoxCollider>()->isTrigger = true;
  w.Frames(1);
  Item::ItemPicked = false;  // thrown without the pick flag
  // Called directly because ThrowFrom() would set the flag. After 0.3 s the cup is near z 9.5,
  // past the zone but short of its aim, so `attack` is still on.
  cup->ThrowBox({0, 1, 20});
  w.Seconds(0.3f);
  EXPECT_TRUE(cup->attack) << "flies on";
  EXPECT_EQ(cup->gameObject().tag(), "Item");
}

// The cat's body: a kinematic box tagged "Player" walked into the item.
platform::GameObject* CatBody(CatTestWorld& w, Vec3 at) {
  auto* body = w.AddWall("CatBody", at, Vec3(0.4f), "Player");
  // Kinematic, so it goes where the test puts it and is not pushed back by the item.
  body->AddComponent<platform::Rigidbody>()->isKinematic = true;
  return body;
}

// Mom stands where she does in the wall test, and there a thrown vase breaking does anger her.
TEST(ItemPush, BreaksAnItemWithPiecesWithoutAngeringMom) {
  CatTestWorld w;
  w.prefs->SetInt("Quest", 5);
  Mom mom(w, {6, 1, 0});
  Item* vase = w.AddItem("Vase", {0, 1, 3}, true);
  auto* body = CatBody(w, {0, 1, 2});
  w.Frames(1);
  // Opens the push window; the contact has to come while it lasts.
  w.pd->AttackCat();
  // The box is 0.4 deep, so its front reaches z 3.0, the middle of the vase, and the two overlap.
  body->transform().SetPosition({0, 1, 2.8f});
  w.Frames(2);
  EXPECT_EQ(vase->gameObject().tag(), "Untagged");
  EXPECT_TRUE(vase->ItemPieces->activeSelf());
  EXPECT_EQ(w.gm->TargetAchived, 1.0f) << "a push break counts in quest 5";
  // One more frame, so that anger arriving late would still be seen.
  w.Frames(1);
  EXPECT_FALSE(mom.Angry());
}

TEST(ItemPush, KnocksAnItemWithoutPieces) {
  CatTestWorld w;
  Item* ball = w.AddItem("Ball", {0, 1, 3});
  auto* body = CatBody(w, {0, 1, 2});
  w.Frames(1);
  w.pd->AttackCat();
  body->transform().SetPosition({0, 1, 2.75f});
  w.Frames(3);
  EXPECT_TRUE(ball->rb->useGravity);
  EXPECT_EQ(ball->gameObject().tag(), "Item");
  // The cat comes from the lower z, so a positive speed along z points away from it.
  EXPECT_GT(ball->rb->velocity().z, 0.1f) << "pushed away";
}

// The same walk into the vase as in the breaking test, without the AttackCat() call before it.
TEST(ItemPush, OutsideThePushWindowTheCatTouchesWithoutEffect) {
  CatTestWorld w;
  Item* vase = w.AddItem("Vase", {0, 1, 3}, true);
  auto* body = CatBody(w, {0, 1, 2});
  w.Frames(1);
  body->transform().SetPosition({0, 1, 2.8f});
  w.Frames(2);
  EXPECT_EQ(vase->gameObject().tag(), "Item");
  EXPECT_FALSE(vase->rb->useGravity);
}

// The push's own reach: Mom at exactly 1.1 is angered, a little farther is not.
class PushReach : public ::testing::TestWithParam<std::pair<float, bool>> {};

// No item takes part: the push angers Mom by her distance alone, measured to the object set as
// `grandma`.
TEST_P(PushReach, AngersMomWithinOnePointOne) {
  const auto [distance, angry] = GetParam();
  CatTestWorld w;
  Mom mom(w, {distance, 0, 0});
  w.pd->grandma = mom.object;
  w.Frames(1);
  w.pd->AttackCat();
  w.Frames(1);
  EXPECT_EQ(mom.Angry(), angry) << distance;
}
// The limit is inclusive: 1.1 itself still counts, while 1.11 is already too far.
INSTANTIATE_TEST_SUITE_P(Distances, PushReach,
                         ::testing::Values(std::pair{1.1f, true}, std::pair{1.0f, true}, std::pair{1.11f, false}));

// The two seconds run from the throw and not from the pick: 1.9 s after it the sparkles are still
// off, at 2.1 s they are on.
TEST(ItemSpecial, ParticlesHideOnPickAndReturnTwoSecondsAfterTheThrow) {
  CatTestWorld w;
  Item* gem = w.AddItem("Special", {0, 1, 2});
  gem->isSpecial = true;
  auto* sparkle = w.world.CreateObject("Sparkle", &gem->gameObject());
  gem->SpecialParticles = sparkle;
  w.Frames(1);
  w.pd->PikBox();
  EXPECT_FALSE(sparkle->activeSelf());
  w.Seconds(0.2f);
  w.pd->ThrowBox();
  w.Seconds(1.9f);
  EXPECT_FALSE(sparkle->activeSelf());
  w.Seconds(0.2f);
  EXPECT_TRUE(sparkle->activeSelf());
}

// Mended faults: a throw or a drop during the move into the paw left that move running, pulling the
// item toward the world origin; a pick within 2 s of a throw had the sparkles come on in the paw.
// The cat stands far from the origin so that a stray pull shows.
struct EarlyRelease : CatTestWorld {
  // The cat moves before the cup is added two units ahead of it, and one frame passes so that
  // PikBox() has an aimed item to take.
  EarlyRelease() {
    cat->transform().SetPosition({20, 0, 20});
    cup = AddItem("Cup", {20, 1, 22}, true);
    Frames(1);
    pd->PikBox();
    Frames(2);  // halfway into its 0.1 s move
  }
  // Declared after the constructor but set to null before its body runs, so the item assigned
  // there is kept.
  Item* cup = nullptr;
};

// The distance to the aim must shrink or hold on every frame; a leftover pull toward the paw or
// the origin would make it grow. Thirty frames at 0.6 units cover 18, more than twice the way to
// the wall.
TEST(ItemEarlyRelease, AThrowBeforeTheItemReachesThePawFliesStraightToTheAimAndBreaks) {
  EarlyRelease w;
  w.prefs->SetInt("Quest", 1);
  w.AddWall("Wall", {20, 1, 30}, {4, 4, 0.2f});
  const Vec3 aim{20, 1, 29.9f};
  w.cup->ThrowBox(aim);
  float last = glm::distance(w.cup->transform().position(), aim);
  for (int i = 0; i < 30 && !w.cup->hit; ++i) {
    w.Frames(1);
    const float now = glm::distance(w.cup->transform().position(), aim);
    if (w.cup->hit) break;  // the impact itself may push it back a little
    // The small slack is for float rounding only.
    ASSERT_LE(now, last + 1e-4f) << "frame " << i << ": pulled off its line";
    last = now;
  }
  EXPECT_TRUE(w.cup->hit) << "its impact counts as the throw's";
  EXPECT_TRUE(w.cup->ItemPieces->activeSelf());
  EXPECT_EQ(w.gm->TargetAchived, 1);
}

TEST(ItemEarlyRelease, ADropBeforeTheItemReachesThePawIsTossedAheadNotPulledBack) {
  EarlyRelease w;
  const Vec3 released = w.cup->transform().position();
  w.cup->RandomThrow();
  w.Seconds(0.3f);
  const Vec3 at = w.cup->transform().position();
  // Tossed ahead of the cat (+z), never pulled back toward the origin.
  EXPECT_NEAR(at.x, released.x, 0.5f);
  // A pull toward the origin would lower both x and z, since the cat stands at 20 on each.
  EXPECT_GE(at.z, released.z - 0.05f);
  EXPECT_FALSE(Item::ItemPicked) << "a drop never arms the throw's impact";
}

// Counted from the pick: released at 0.2 s, the sparkles would return at 2.2 s. The second pick at
// 1.2 s must cancel that, and the check at 2.7 s lies past it. The release at 2.7 s starts a new
// wait, which is over by 4.8 s.
TEST(ItemEarlyRelease, APickWithinTwoSecondsOfAThrowKeepsTheSparklesOff) {
  CatTestWorld w;
  Item* gem = w.AddItem("Special", {0, 1, 2});
  gem->isSpecial = true;
  auto* sparkle = w.world.CreateObject("Sparkle", &gem->gameObject());
  gem->SpecialParticles = sparkle;
  w.Frames(1);
  w.pd->PikBox();
  w.Seconds(0.2f);
  gem->RandomThrow();
  w.Seconds(1);
  // Called on the item itself, since after the toss it may no longer lie where the cat aims.
  gem->PikBox(w.pd->ItemPikPos.get());
  w.Seconds(1.5f);
  EXPECT_FALSE(sparkle->activeSelf()) << "in the paw";
  gem->RandomThrow();
  w.Seconds(2.1f);
  EXPECT_TRUE(sparkle->activeSelf()) << "back on 2 s after the last release";
}

}  // namespace
