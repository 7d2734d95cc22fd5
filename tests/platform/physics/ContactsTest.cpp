/*
 * Checks which enter, stay and exit events colliders and triggers send, to whom, and with what
 * contact data. A typical test builds its own World from boxes and spheres, attaches ContactLogs
 * to the objects of interest, moves things by physics or by writing transforms, steps, and
 * compares the logs. Changes gives the enters and exits in order without the stays, while Count
 * and Has match the start of an event's text, so a name can be left off. Several tests move an
 * object so far in one step that no placement touches the target, which leaves the sweep between
 * placements as the source of the event.
 */
#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::AddBody;
using testing::ContactLog;
using testing::MakeBox;
using testing::MakeSphere;
using testing::StepFrames;

// A thin wall at x = 5 and a small sphere thrown at it by writing its transform, 0.6 a step: without
// the sweep its placements (4.8, 5.4) never touch the wall.
enum class ItemBody { None, Kinematic, Dynamic };

// The same throw is run for each kind of body, since an item without a Rigidbody has to be swept
// just like one that has it.
struct ThrownItemCase {
  const char* name;
  ItemBody body;
};

class ThrownItem : public ::testing::TestWithParam<ThrownItemCase> {};

TEST_P(ThrownItem, MeetsAThinWallAtThirtyUnitsASecond) {
  World world;
  GameObject* wall = MakeBox(world, "Wall", {5, 0, 0}, {0.1f, 4, 4});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* item = MakeSphere(world, "Item", {0, 0, 0}, 0.1f);
  // A thrown item is a dynamic body with gravity off, moved by its transform.
  if (GetParam().body != ItemBody::None) AddBody(item, 1, GetParam().body == ItemBody::Kinematic)->useGravity = false;
  auto* itemLog = item->AddComponent<ContactLog>();

  for (int frame = 1; frame <= 15; ++frame) {
    // Written from the frame number instead of adding to the last position, so the throw does not
    // depend on anything physics does to the transform. At frame 8 the sphere reaches 4.9, short
    // of the face at 4.95; at frame 9 its rear is at 5.3, already past the back at 5.05.
    item->transform().SetPosition({30 * 0.02f * static_cast<float>(frame), 0, 0});
    world.Step(0.02f);
  }
  // One enter and one exit on each side: the step that crosses the wall must not report it twice,
  // and the next step must end the touch.
  EXPECT_EQ(wallLog->Changes(), (std::vector<std::string>{"CollisionEnter Item", "CollisionExit Item"}));
  EXPECT_EQ(itemLog->Changes(), (std::vector<std::string>{"CollisionEnter Wall", "CollisionExit Wall"}));
  ASSERT_FALSE(itemLog->contacts.empty());
  // The contact is on the wall's near face, pushing the item back.
  EXPECT_NEAR(itemLog->contacts[0].point.x, 4.95f, 0.05f);
  // A contact's normal points toward the object that receives it, so the two logs hold opposite
  // directions for the same touch.
  EXPECT_LT(itemLog->contacts[0].normal.x, -0.9f);
  EXPECT_GT(wallLog->contacts[0].normal.x, 0.9f);
  // The transform is the mover's own: the sweep never writes it.
  EXPECT_FLOAT_EQ(item->transform().position().x, 9.0f);
}

INSTANTIATE_TEST_SUITE_P(Movers, ThrownItem,
                         ::testing::Values(ThrownItemCase{"KinematicBody", ItemBody::Kinematic},
                                           ThrownItemCase{"NoBody", ItemBody::None},
                                           ThrownItemCase{"DynamicBody", ItemBody::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cat's paw leads at 30 units a second, its head trails too far back to reach the wall: the
// sweep credits the part that met the wall.
TEST(Contacts, SweptBodyReportsThePartThatMetTheWall) {
  World world;
  GameObject* wall = MakeBox(world, "Wall", {5, 0, 0}, {0.1f, 4, 4});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* cat = world.CreateObject("Cat");
  AddBody(cat, 1, true);
  // The head ends at x = 3, so it never reaches the wall, though at y = 1 it is within the wall's
  // height and would hit it if it went further.
  MakeSphere(world, "Head", {-3, 1, 0}, 0.1f, cat);
  // The paw jumps from 4.7 to 5.3 between frames 7 and 8 and overlaps the wall at neither place,
  // so its events depend on the sweep.
  auto* pawLog = MakeSphere(world, "Paw", {0.5f, 0, 0}, 0.1f, cat)->AddComponent<ContactLog>();
  for (int frame = 1; frame <= 10; ++frame) {
    cat->transform().SetPosition({30 * 0.02f * static_cast<float>(frame), 0, 0});
    world.Step(0.02f);
  }
  EXPECT_EQ(wallLog->Changes(), (std::vector<std::string>{"CollisionEnter Paw", "CollisionExit Paw"}));
  EXPECT_EQ(pawLog->Changes(), (std::vector<std::string>{"CollisionEnter Wall", "CollisionExit Wall"}));
}

// A kinematic body that stays put, its paw on a child above a thin zone that its bounds already
// reach: the paw changes on its own (its object moves, or its collider is edited) and meets the zone.
struct StillBodyCase {
  // The change is a plain function pointer, which the lambdas below can convert to because they
  // capture nothing.
  const char* name;
  void (*change)(GameObject& paw);
};

class StillBody : public ::testing::TestWithParam<StillBodyCase> {};

TEST_P(StillBody, MeetsTheZoneWhenItsPartChanges) {
  World world;
  // The zone spans x from 0.2 to 2 and y from 2 to 2.2. The paw's lowest point is at 2.5, clear of
  // it, yet a box around the body and the paw together already overlaps it, so the bounds alone
  // give no sign of a new touch.
  GameObject* zone = MakeBox(world, "Zone", {1.1f, 2.1f, 0}, {1.8f, 0.2f, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* cat = MakeSphere(world, "Cat", {0, 0, 0}, 0.5f);
  AddBody(cat, 1, true);
  GameObject* paw = MakeSphere(world, "Paw", {0, 3, 0}, 0.5f, cat);
  StepFrames(world, 5);
  ASSERT_TRUE(zoneLog->events.empty()) << "the paw starts clear of the zone";
  GetParam().change(*paw);
  StepFrames(world, 5);
  EXPECT_EQ(zoneLog->Changes(), (std::vector<std::string>{"TriggerEnter Paw"}));
  EXPECT_EQ(cat->transform().position(), Vec3(0)) << "the body never moved";
}

// Each change makes a real overlap. With its centre at y = 2.1 the paw is 0.2 from the zone's
// edge, inside its radius of 0.5. Grown in place, it has to reach the corner at (0.2, 2.2), about
// 0.82 away, and 0.95 does.
INSTANTIATE_TEST_SUITE_P(
    Changes, StillBody,
    ::testing::Values(
        StillBodyCase{"PawMovesAlone", [](GameObject& paw) { paw.transform().SetLocalPosition({0, 2.1f, 0}); }},
        StillBodyCase{"PawGrows", [](GameObject& paw) { paw.GetComponent<SphereCollider>()->radius = 0.95f; }},
        StillBodyCase{"PawCentreMoves", [](GameObject& paw) { paw.GetComponent<SphereCollider>()->center = {0, -0.9f, 0}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, TransformMovedBodyPushesADynamicBodyAndBothHearOfIt) {
  World world;
  // Without gravity the ball stays at the pusher's height, so its motion comes from the push.
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  GameObject* ball = MakeSphere(world, "Ball", {2, 0, 0}, 0.5f);
  AddBody(ball);
  auto* ballLog = ball->AddComponent<ContactLog>();
  GameObject* pusher = MakeBox(world, "Pusher", {0, 0, 0}, {1, 1, 1});
  AddBody(pusher, 1, true);
  auto* pusherLog = pusher->AddComponent<ContactLog>();

  for (int frame = 1; frame <= 40; ++frame) {
    // The pusher's face meets the ball at frame 20, when its centre is at 1 and the face at 1.5.
    // The remaining 20 frames carry it on at 0.05 / 0.02 = 2.5 units a second, which the ball must
    // give way to.
    pusher->transform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
    world.Step(0.02f);
  }
  EXPECT_TRUE(ballLog->Has("CollisionEnter Pusher"));
  EXPECT_TRUE(pusherLog->Has("CollisionEnter Ball"));
  EXPECT_GT(ball->transform().position().x, 2.2f) << "the ball was pushed";
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.5f);
}

TEST(Contacts, StayArrivesOnEveryFixedStepOfARestingContact) {
  World world;
  GameObject* ground = MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundLog = ground->AddComponent<ContactLog>();
  // Starts 0.1 above its resting height, so the enter comes from a landing within the first 25
  // steps.
  GameObject* ball = MakeSphere(world, "Ball", {0, 0.6f, 0}, 0.5f);
  AddBody(ball);
  auto* ballLog = ball->AddComponent<ContactLog>();

  StepFrames(world, 25);
  ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
  const size_t enteredAt = ballLog->events.size();
  // Frames of 0.05 s hold 2 or 3 fixed steps; ten of them hold 25.
  StepFrames(world, 10, 0.05f);
  // The total number of new events is compared, not just the stays: with one enter before and no
  // exit after, 25 events in 25 steps means one stay for each.
  EXPECT_EQ(ballLog->events.size() - enteredAt, 25u);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
  EXPECT_EQ(groundLog->Count("CollisionEnter Ball"), 1);
  EXPECT_EQ(groundLog->Count("CollisionStay Ball"), ballLog->Count("CollisionStay Ground"));
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "resting on the ground";
}

TEST(Contacts, TriggerIsEnteredAndLeftWithoutStoppingTheMover) {
  World world;
  GameObject* zone = MakeBox(world, "Zone", {3, 0, 0}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* cat = MakeSphere(world, "Cat", {0, 0, 0}, 0.25f);
  AddBody(cat, 1, true);
  auto* catLog = cat->AddComponent<ContactLog>();

  for (int frame = 1; frame <= 60; ++frame) {
    // The sphere overlaps the zone while its centre is between 2.25 and 3.75, about 15 steps at
    // 0.1 each, and the walk to x = 6 leaves time for the exit.
    cat->transform().SetPosition({0.1f * static_cast<float>(frame), 0, 0});
    world.Step(0.02f);
  }
  EXPECT_EQ(zoneLog->Changes(), (std::vector<std::string>{"TriggerEnter Cat", "TriggerExit Cat"}));
  EXPECT_EQ(catLog->Changes(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
  EXPECT_GT(catLog->Count("TriggerStay"), 5);
  EXPECT_EQ(catLog->Count("CollisionEnter"), 0);
}

TEST(Contacts, FastTriggerShotTouchesWhatItPassesInOneStep) {
  World world;
  GameObject* target = MakeBox(world, "Granny", {2, 0, 0}, {0.2f, 2, 2});
  auto* targetLog = target->AddComponent<ContactLog>();
  GameObject* shot = MakeSphere(world, "Shot", {0, 0, 0}, 0.1f);
  shot->GetComponent<SphereCollider>()->isTrigger = true;
  AddBody(shot, 1, true);
  // The shot first rests at 0 for a step, so the jump that follows has a known start. The target
  // spans 1.9 to 2.1, and the shot touches it neither at 0 nor at 4.
  world.Step(0.02f);
  shot->transform().SetPosition({4, 0, 0});  // straight through in one step
  world.Step(0.02f);
  // The shot no longer moves in this step, which gives the exit its chance to arrive.
  world.Step(0.02f);
  EXPECT_EQ(targetLog->Changes(), (std::vector<std::string>{"TriggerEnter Shot", "TriggerExit Shot"}));
  ASSERT_FALSE(targetLog->contacts.empty());
  // Met on its near face; the normal points from the shot toward the receiver.
  EXPECT_NEAR(targetLog->contacts[0].point.x, 1.9f, 0.05f);
  EXPECT_GT(targetLog->contacts[0].normal.x, 0.9f);
}

// Neither side moves for a while: the stays go on every step, and the move out still leaves.
TEST(Contacts, StillBodyInAZoneStaysEveryStepUntilItMovesOut) {
  World world;
  GameObject* zone = MakeBox(world, "Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* crate = MakeBox(world, "Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  AddBody(crate, 1, true);
  StepFrames(world, 20);
  EXPECT_EQ(zoneLog->Changes(), (std::vector<std::string>{"TriggerEnter Crate"}));
  // The crate is inside from the start, so the first of the 20 steps gives the enter and the other
  // 19 give a stay each.
  EXPECT_EQ(zoneLog->Count("TriggerStay Crate"), 19);
  crate->transform().SetPosition({3, 0, 0});
  StepFrames(world, 2);
  EXPECT_EQ(zoneLog->Changes(), (std::vector<std::string>{"TriggerEnter Crate", "TriggerExit Crate"}));
}

TEST(Contacts, StaticTriggerIgnoresStaticGround) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  // The zone reaches down to y = -1 and so overlaps the ground, but neither object has a body, and
  // such a pair sends no events.
  GameObject* zone = MakeBox(world, "Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  StepFrames(world, 5);
  EXPECT_TRUE(zoneLog->events.empty());
}

// One way for a touching collider to disappear between steps. The other side must get its exit
// from each of them, although nothing has moved apart.
struct RemovalCase {
  const char* name;
  void (*remove)(World&, GameObject*);
};

class ColliderRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ColliderRemoval, SendsExitToTheOtherSide) {
  World world;
  GameObject* ground = MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = MakeSphere(world, "Ball", {0, 0.5f, 0}, 0.5f);
  AddBody(ball);
  StepFrames(world, 5);
  ASSERT_EQ(groundLog->Count("CollisionEnter Ball"), 1);
  GetParam().remove(world, ball);
  StepFrames(world, 3);
  ASSERT_EQ(groundLog->Count("CollisionExit"), 1);
  // Searching backward from position 0 can only match at the start of the text, so this asks
  // whether the last change is an exit, whatever name follows.
  EXPECT_EQ(groundLog->Changes().back().rfind("CollisionExit", 0), 0u);
  const size_t after = groundLog->events.size();
  StepFrames(world, 3);
  EXPECT_EQ(groundLog->events.size(), after) << "nothing after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderRemoval,
    ::testing::Values(
        RemovalCase{"DisableCollider", [](World&, GameObject* o) { o->GetComponent<SphereCollider>()->SetEnabled(false); }},
        RemovalCase{"DeactivateObject", [](World&, GameObject* o) { o->SetActive(false); }},
        RemovalCase{"DestroyObject", [](World& w, GameObject* o) { w.Destroy(o); }},
        RemovalCase{"DestroyCollider", [](World& w, GameObject* o) { w.Destroy(o->GetComponent<SphereCollider>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, DisabledReceiverGetsNoCallbacksButItsObjectsOtherComponentsDo) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = MakeSphere(world, "Ball", {0, 0.5f, 0}, 0.5f);
  AddBody(ball);
  auto* off = ball->AddComponent<ContactLog>();
  auto* on = ball->AddComponent<ContactLog>();
  // Disabled before the first step, so the log must stay empty from the first contact on. The
  // second log on the same object shows that the events did arrive there.
  off->SetEnabled(false);
  StepFrames(world, 3);
  EXPECT_TRUE(off->events.empty());
  EXPECT_TRUE(on->Has("CollisionEnter Ground"));
}

TEST(Contacts, ColliderOnAChildOfABodyReportsItsOwnObject) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* cat = world.CreateObject("Cat");
  cat->transform().SetPosition({0, 1, 0});
  AddBody(cat);
  // The cat itself has no collider, so this sphere is the only shape that can hold the body up.
  GameObject* paw = MakeSphere(world, "Paw", {0, 0.6f, 0}, 0.5f, cat);
  auto* groundLog = world.Find("Ground")->AddComponent<ContactLog>();
  auto* catLog = cat->AddComponent<ContactLog>();
  auto* pawLog = paw->AddComponent<ContactLog>();
  StepFrames(world, 50);
  // The ground is told of the object that carries the collider and not of the one that carries the
  // body, while the paw and the cat both hear of the ground.
  EXPECT_TRUE(groundLog->Has("CollisionEnter Paw"));
  EXPECT_TRUE(pawLog->Has("CollisionEnter Ground"));
  EXPECT_TRUE(catLog->Has("CollisionEnter Ground")) << "the body's object hears of its parts";
  EXPECT_NEAR(paw->transform().position().y, 0.5f, 0.05f) << "the body fell with its child's shape";
}

struct LayerCase {
  const char* name;
  bool collide;
};

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhetherABallLandsOrFallsThrough) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  // Set for (8, 9) and read back at the end as (9, 8), which shows that the order of the layers
  // does not matter.
  physics.SetLayerCollision(8, 9, GetParam().collide);
  GameObject* ground = MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  ground->SetLayer(9);
  GameObject* ball = MakeSphere(world, "Ball", {0, 1, 0}, 0.5f);
  ball->SetLayer(8);
  AddBody(ball);
  auto* log = ball->AddComponent<ContactLog>();
  StepFrames(world, 50);
  EXPECT_EQ(log->Has("CollisionEnter Ground"), GetParam().collide);
  if (GetParam().collide) {
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  } else {
    // The centre would be at 0.5 if the ground held it, so below -1 the whole ball has left the
    // ground's top behind.
    EXPECT_LT(ball->transform().position().y, -1.0f);
  }
  EXPECT_EQ(physics.GetLayerCollision(9, 8), GetParam().collide) << "the matrix is symmetric";
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(LayerCase{"Collide", true}, LayerCase{"Apart", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, ContactOrderAndPositionsRepeatExactly) {
  struct Run {
    std::vector<Vec3> positions;
    std::vector<std::string> events;
  };
  // Each run builds its own World from nothing and returns copies of its results, so no state
  // passes from one run to the next through the world.
  auto run = [] {
    World world;
    MakeBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> crates;
    ContactLog* log = world.Find("Ground")->AddComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
      // Six layers of five crates, each 1 wide but only 0.3 apart along x, so neighbours overlap
      // from the start and many contacts are solved at once. Crate 7, for example, starts at (0.6,
      // 2.1, 0.2), turned by 119 degrees.
      GameObject* c = MakeBox(world, "Crate" + std::to_string(i),
                              {0.3f * static_cast<float>(i % 5), 1 + 1.1f * static_cast<float>(i / 5), 0.2f * static_cast<float>(i % 3)},
                              {1, 1, 1});
      c->transform().SetEulerAngles({0, 17.0f * static_cast<float>(i), 0});
      AddBody(c);
      crates.push_back(c);
    }
    StepFrames(world, 150);
    Run r;
    for (auto* c : crates) r.positions.push_back(c->transform().position());
    r.events = log->Changes();
    return r;
  };
  Run a = run(), b = run();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  // Compared without a tolerance: in a pile like this, solving the contacts in another order would
  // soon show up as different positions.
  for (size_t i = 0; i < a.positions.size(); ++i) EXPECT_EQ(a.positions[i], b.positions[i]) << "crate " << i;
  EXPECT_EQ(a.events, b.events);
  // Two empty logs would be equal as well, so the ground must have been touched for the comparison
  // to mean something.
  EXPECT_FALSE(a.events.empty());
}

}  // namespace
}  // namespace platform
