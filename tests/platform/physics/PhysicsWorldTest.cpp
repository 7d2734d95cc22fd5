/*
 * Checks the physics of a World from the outside: ray and capsule queries, layer rules, collider
 * shapes, forces, body settings and fields set by name. A test builds its objects with the helpers
 * of PhysicsTestKit.h, steps the world in slices of 0.02 s where time matters, and then reads
 * transforms, velocities, log texts or query hits. Parameterized suites run one test body over a
 * table of named cases. Each test has a World of its own, so no objects or settings pass from one
 * to the next.
 */
#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::AddBody;
using testing::MakeBox;
using testing::MakeSphere;
using testing::StepFrames;

// ---- Ray casts ----

class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four boxes stand in a row along +z, so a ray from the origin meets them in this order, with
    // front faces at z = 1.75, 3.75, 5.5 and 9.5. The first two are there to be passed through.
    trigger_ = MakeBox(world_, "Zone", {0, 0, 2}, {2, 2, 0.5f});
    trigger_->GetComponent<BoxCollider>()->isTrigger = true;
    ignored_ = MakeBox(world_, "Glass", {0, 0, 4}, {2, 2, 0.5f});
    ignored_->SetLayer(LayerTable::kIgnoreRaycast);
    item_ = MakeBox(world_, "Item", {0, 0, 6}, {2, 2, 1});
    item_->SetLayer(9);
    wall_ = MakeBox(world_, "Wall", {0, 0, 10}, {2, 2, 1});
  }
  World world_;
  GameObject *trigger_, *ignored_, *item_, *wall_;
};

TEST_F(RaycastTest, PassesTriggersAndTheIgnoreLayerAndReportsTheHit) {
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(world_).Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject.get(), item_);
  EXPECT_EQ(hit.collider.get(), item_->GetComponent<BoxCollider>());
  // The item's centre is at 6 and it is 1 deep, so its front face is at 6 - 0.5 = 5.5. The normal
  // points back toward the ray's origin.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

TEST_F(RaycastTest, HonoursTheMaskAndTheDistance) {
  PhysicsWorld& physics = PhysicsWorld::Of(world_);
  RaycastHit hit;
  // The mask has each bit set but the item's layer 9, so the ray goes on to the wall.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 9), hit));
  EXPECT_EQ(hit.gameObject.get(), wall_);
  // A length of 5 ends short of the item's face at 5.5, and the two boxes before it do not count.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 5, PhysicsWorld::kAllLayers, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100, PhysicsWorld::kAllLayers, hit)) << "no direction";
  // Not even the ignore layer in the mask makes it hit.
  EXPECT_FALSE(physics.Raycast({0, 0, 3}, {0, 0, 1}, 2, 1u << LayerTable::kIgnoreRaycast, hit));
}

TEST_F(RaycastTest, FollowsCollidersMovedAndDisabled) {
  PhysicsWorld& physics = PhysicsWorld::Of(world_);
  // The front face moves from 5.5 to 6.5 with the centre.
  item_->transform().SetPosition({0, 0, 7});
  world_.Step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  // No step follows, so the next cast itself has to notice that the collider is off.
  item_->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject.get(), wall_);
}

// A static collider on a child follows its parent's moves, though its own transform is never written.
TEST(Raycast, FollowsAStaticColliderWhoseParentMoves) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  GameObject* shelf = world.CreateObject("Shelf");
  GameObject* book = MakeBox(world, "Book", {0, 0, 6}, {2, 2, 1}, shelf);
  StepFrames(world, 3);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  // Taken after the first steps and compared at the end: the book must follow the shelf without a
  // write to its own transform.
  const uint64_t bookVersion = book->transform().version();
  for (float z : {1.0f, 2.5f}) {
    // The shelf starts at the origin and the book keeps its offset of 6, so z = 1 puts the front
    // face at 6.5 and z = 2.5 puts it at 8.
    shelf->transform().SetPosition({0, 0, z});
    world.Step(0.02f);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject.get(), book);
    EXPECT_NEAR(hit.distance, 5.5f + z, 1e-3f);
    // Idle frames in between, so the second move reaches a shelf that has been at rest for a
    // while.
    StepFrames(world, 3);
  }
  EXPECT_EQ(book->transform().version(), bookVersion);
}

// A rigid body's parts answer ray casts and capsule casts by their own objects' layers: a shield
// on the ignore layer in front of the cat's torso, both parts of the cat's one body.
struct PartLayerCase {
  const char* name;
  // catLayer is the layer of the object with the Rigidbody, which has no collider itself; the
  // other two belong to the child objects with the boxes.
  int catLayer, shieldLayer, torsoLayer;
  uint32_t mask;
  const char* hit;  // nullptr: nothing
};

class PartLayers : public ::testing::TestWithParam<PartLayerCase> {};

TEST_P(PartLayers, DecideWhatTheRayMeets) {
  const PartLayerCase& c = GetParam();
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetGravity({0, 0, 0});
  GameObject* cat = world.CreateObject("Cat");
  cat->SetLayer(c.catLayer);
  cat->transform().SetPosition({0, 0, 5});
  AddBody(cat, 1, true);
  // Positions are in world space, so the shield's face at z = 2.9 comes before the torso's at 4.5,
  // though the cat stands at 5.
  MakeBox(world, "Shield", {0, 0, 3}, {2, 2, 0.2f}, cat)->SetLayer(c.shieldLayer);
  MakeBox(world, "Torso", {0, 0, 5}, {1, 1, 1}, cat)->SetLayer(c.torsoLayer);
  RaycastHit hit;
  const bool met = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, hit);
  ASSERT_EQ(met, c.hit != nullptr);
  if (met) {
    EXPECT_EQ(hit.gameObject->name(), c.hit);
  }
  const bool swept = physics.CapsuleCast({0, -0.3f, 0}, {0, 0.3f, 0}, 0.2f, {0, 0, 1}, 100, c.mask, nullptr, hit);
  // Only ray casts pass through the ignore layer.
  const char* sweptHit = c.shieldLayer == LayerTable::kIgnoreRaycast && ((c.mask >> c.shieldLayer) & 1u) ? "Shield" : c.hit;
  // With the shield on the ignore layer the ray goes on to the torso while the sweep stops at the
  // shield. In the other cases both queries must agree.
  ASSERT_EQ(swept, sweptHit != nullptr);
  if (swept) {
    EXPECT_EQ(hit.gameObject->name(), sweptHit);
  }
}

// The two cases with the body on layer 9 are opposites: leaving 9 out of the mask still finds the
// shield, and a mask of 9 alone finds nothing, since both parts are on layer 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartLayers,
    ::testing::Values(PartLayerCase{"ShieldOnTheIgnoreLayer", 0, LayerTable::kIgnoreRaycast, 0, PhysicsWorld::kAllLayers, "Torso"},
                      PartLayerCase{"ShieldOutsideTheMask", 0, 9, 0, ~(1u << 9), "Torso"},
                      PartLayerCase{"BodysLayerOutsideTheMask", 9, 0, 0, ~(1u << 9), "Shield"},
                      PartLayerCase{"OnlyTheBodysLayerInTheMask", 9, 0, 0, 1u << 9, nullptr},
                      PartLayerCase{"BothPartsCount", 0, 0, 0, PhysicsWorld::kAllLayers, "Shield"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the presses that reach its object, so a test can tell which of several objects in line
// received one.
class PressRecorder : public Component {
 public:
  int presses = 0;
  void OnMouseDown() override { ++presses; }
};

// What a mover touches: the solids within the margin of its capsule, overlaps included, with the
// nearest point and the normal toward the capsule; triggers, masked layers and its own subtree not.
TEST(CapsuleTouches, FindTheSolidsWithinTheMargin) {
  World world;
  // Centres are written as capsule radius + gap + half the box, so the gap can be read off: 0.22 +
  // 0.02 + 0.5 = 0.74 puts the near face at x = 0.24.
  GameObject* near = MakeBox(world, "Near", {0.22f + 0.02f + 0.5f, 0, 0}, {1, 2, 1});   // 0.02 off
  GameObject* far = MakeBox(world, "Far", {-(0.22f + 0.05f + 0.5f), 0, 0}, {1, 2, 1});  // 0.05 off
  GameObject* into = MakeBox(world, "Into", {0, 0, 0.22f + 0.5f - 0.05f}, {1, 2, 1});   // 0.05 in
  GameObject* zone = MakeBox(world, "Zone", {0, 0, -0.5f}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  // The capsule's top is at 0.1 + 0.22 = 0.32 and this box begins at 0.33, well within the margin,
  // so only the mask keeps it out of the first query.
  GameObject* masked = MakeBox(world, "Masked", {0, 0.1f + 0.22f + 0.01f + 0.25f, 0}, {0.5f, 0.5f, 0.5f});  // 0.01 above
  masked->SetLayer(9);
  GameObject* self = world.CreateObject("Self");
  MakeBox(world, "Own", {0, -0.5f, 0}, {0.2f, 0.2f, 0.2f}, self);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::vector<RaycastHit> hits;
  // With a margin of 0.03 the gap of 0.02 counts and the gap of 0.05 does not.
  physics.CapsuleTouches({0, -0.1f, 0}, {0, 0.1f, 0}, 0.22f, 0.03f, ~(1u << 9), self, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject->name());
  // Sorted so that the comparison does not depend on the order in which the hits come.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Into", "Near"}));
  for (auto& h : hits) {
    if (h.gameObject.get() == near) {
      EXPECT_NEAR(h.distance, 0.02f, 0.005f);
      EXPECT_NEAR(h.point.x, 0.24f, 0.005f);
      EXPECT_NEAR(h.normal.x, -1, 1e-3f) << "from the box toward the capsule";
    }
    if (h.gameObject.get() == into) EXPECT_EQ(h.distance, 0) << "an overlap touches at no distance";
  }
  // Emptied so that the count below covers the second query alone: Near, Into, Far at 0.05 within
  // the margin of 0.06, and Masked.
  hits.clear();
  physics.CapsuleTouches({0, -0.1f, 0}, {0, 0.1f, 0}, 0.22f, 0.06f, PhysicsWorld::kAllLayers, self, hits);
  EXPECT_EQ(hits.size(), 4u) << "a wider margin reaches the far box, and the mask lets the masked one in";
  (void)far;
}

// The pointer's ray crosses the trigger zone first, yet the press must go to the item behind it. A
// ray straight up meets nothing, and PressAt then returns false.
TEST_F(RaycastTest, PressReachesTheObjectUnderThePointer) {
  auto* onItem = item_->AddComponent<PressRecorder>();
  auto* onZone = trigger_->AddComponent<PressRecorder>();
  EXPECT_TRUE(PhysicsWorld::Of(world_).PressAt({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(onItem->presses, 1);
  EXPECT_EQ(onZone->presses, 0);
  EXPECT_FALSE(PhysicsWorld::Of(world_).PressAt({0, 0, 0}, {0, 1, 0}));
}

// Each shape as its fields, its centre and its object's scale make it: a ray down the y axis from
// y = 10 meets its top.
struct ShapeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each gets the
  // object and adds its collider there.
  void (*build)(GameObject&);
  float top;
};

class ShapeSizes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeSizes, RayMeetsTheTopWhereTheFieldsPutIt) {
  World world;
  GameObject* o = world.CreateObject("Shape");
  GetParam().build(*o);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(world).Raycast({0, 10, 0}, {0, -1, 0}, 20, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, GetParam().top, 3e-3f);  // rounded shapes are cast, not solved
  EXPECT_EQ(hit.gameObject.get(), o);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeSizes,
    ::testing::Values(
        ShapeCase{"BoxWithCentre",
                  [](GameObject& o) {
                    auto* b = o.AddComponent<BoxCollider>();
                    b->size = {2, 4, 2};
                    // The top is the centre's 1 plus half the height of 4, so 3.
                    b->center = {0, 1, 0};
                  },
                  3},
        ShapeCase{"ScaledBox",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>();
                    // The size is left at its default, so the expected 1.5 rests on a default side
                    // of 1 as well as on the scale of 3.
                    o.transform().SetLocalScale({1, 3, 1});
                  },
                  1.5f},
        ShapeCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 2; }, 2},
        ShapeCase{"UprightCapsule",
                  [](GameObject& o) {
                    auto* c = o.AddComponent<CapsuleCollider>();
                    c->radius = 0.5f;
                    // The height includes the round ends: half of 3 is 1.5, where ends added on
                    // top would give 2.
                    c->height = 3;
                  },
                  1.5f},
        ShapeCase{"LyingCapsule",
                  [](GameObject& o) {
                    auto* c = o.AddComponent<CapsuleCollider>();
                    c->radius = 0.5f;
                    c->height = 3;
                    // Direction 0 lays the capsule along x, so its top is just the radius, 0.5.
                    c->direction = 0;
                  },
                  0.5f},
        ShapeCase{"TurnedBox",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>()->size = {1, 4, 1};
                    // The quarter turn about z lays the long side of 4 along x, which leaves a
                    // half side of 0.5 above the centre.
                    o.transform().SetEulerAngles({0, 0, 90});
                  },
                  0.5f},
        ShapeCase{"Mesh",
                  [](GameObject& o) {
                    auto* m = o.AddComponent<MeshCollider>();
                    m->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
                    m->indices = {0, 1, 2};
                    // The triangle is flat, so its height is this 0.5 plus the object's 1.
                    m->center = {0, 0.5f, 0};
                    o.transform().SetPosition({0, 1, 0});
                  },
                  1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerCollision, OutOfRangeLayerIsRefusedWithAMessageAndChangesNothing) {
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetLayerCollision(3, 4, false);
  // Capturing starts after the valid call, so the one text expected below belongs to the refused
  // call.
  LogCapture log;
  physics.SetLayerCollision(3, 40, true);
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("layer 40"), std::string::npos) << log.Texts()[0];
  // The pair switched off earlier stays off, and a pair that was never set collides by default.
  EXPECT_FALSE(physics.GetLayerCollision(3, 4));
  EXPECT_TRUE(physics.GetLayerCollision(3, 5));
}

// ---- Forces ----

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // mass 2, push 10, after one 0.02 s step
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeTheVelocityByTheirMode) {
  World world;
  // Without gravity the push is the only thing that can change the velocity.
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  GameObject* box = MakeBox(world, "Box", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = AddBody(box, 2);
  world.Step(0.02f);
  rb->AddForce({10, 0, 0}, GetParam().mode);
  world.Step(0.02f);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
  // A force lasts one step; the velocity then stays.
  world.Step(0.02f);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force and Impulse divide by the mass of 2, Acceleration and VelocityChange do not. Force and
// Acceleration are also multiplied by the step of 0.02. A push of 10 thus gives 0.1, 0.2, 5 and
// 10.
INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10 * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Forces, ExplosionFallsOffLinearlyToItsRadius) {
  World world;
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  struct Probe {
    Vec3 at;
    float expected;
    Rigidbody* rb = nullptr;
  };
  // Expected speed is 200 * (1 - distance / 5), measured to the sphere's centre: 160 at distance
  // 1, 40 at distance 4. At 6 the probe is outside the radius and stays at rest.
  std::vector<Probe> probes = {{{1, 0, 0}, 200 * 0.8f}, {{0, 0, -4}, 200 * 0.2f}, {{0, 6, 0}, 0}};
  for (auto& p : probes) p.rb = AddBody(MakeSphere(world, "P", p.at, 0.2f));
  world.Step(0.02f);
  for (auto& p : probes) p.rb->AddExplosionForce(200, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
  world.Step(0.02f);
  for (auto& p : probes) {
    EXPECT_NEAR(glm::length(p.rb->velocity()), p.expected, 1e-2f) << ToString(p.at);
    // A probe at rest has no direction to compare, so only the pushed ones are checked for moving
    // straight away from the centre.
    if (p.expected > 0) {
      EXPECT_GT(glm::dot(Normalized(p.rb->velocity()), Normalized(p.at)), 0.999f);
    }
  }
}

TEST(Forces, UpwardsModifierLiftsWhatItPushes) {
  World world;
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  Rigidbody* rb = AddBody(MakeSphere(world, "P", {2, 0, 0}, 0.2f));
  world.Step(0.02f);
  // The sphere is level with the explosion, so without the modifier of 1 the push would run along
  // x alone; any speed in y comes from the lift.
  rb->AddExplosionForce(100, {0, 0, 0}, 5, 1, ForceMode::Impulse);
  world.Step(0.02f);
  EXPECT_GT(rb->velocity().y, 1);
  EXPECT_GT(rb->velocity().x, 1);
}

TEST(Bodies, GravityDragAndConstraintsAsSet) {
  World world;
  Rigidbody* falling = AddBody(MakeSphere(world, "Falling", {0, 0, 0}, 0.5f));
  Rigidbody* floating = AddBody(MakeSphere(world, "Floating", {5, 0, 0}, 0.5f));
  floating->useGravity = false;
  Rigidbody* dragged = AddBody(MakeSphere(world, "Dragged", {10, 0, 0}, 0.5f));
  dragged->useGravity = false;
  dragged->drag = 1;
  Rigidbody* railed = AddBody(MakeSphere(world, "Railed", {15, 0, 0}, 0.5f));
  railed->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  world.Step(0.02f);
  dragged->AddForce({10, 0, 0}, ForceMode::VelocityChange);
  // The y part of 5 has to be swallowed by the frozen axis, as gravity is, while the x part
  // passes.
  railed->AddForce({3, 5, 0}, ForceMode::VelocityChange);
  StepFrames(world, 50);  // one second
  // The fall began with the single step before the pushes, so 51 steps or 1.02 s have passed here,
  // against one second for the pushed bodies.
  EXPECT_NEAR(falling->velocity().y, -9.81f * 1.02f, 0.05f);
  EXPECT_EQ(floating->transform().position(), Vec3(5, 0, 0));
  EXPECT_NEAR(dragged->velocity().x, 10 * std::exp(-1.0f), 0.1f) << "drag decays speed per second";
  EXPECT_NEAR(railed->transform().position().y, 0, 1e-5f);
  // From 15 at a speed of 3 for one second.
  EXPECT_NEAR(railed->transform().position().x, 18, 0.05f);
}

struct DetectionCase {
  const char* name;
  CollisionDetectionMode mode;
  bool passesThrough;
};

class FastBall : public ::testing::TestWithParam<DetectionCase> {};

// 2 units a step at a wall 0.1 thick: only continuous detection sees it.
TEST_P(FastBall, MeetsAThinWallOnlyWithContinuousDetection) {
  World world;
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  MakeBox(world, "Wall", {5, 0, 0}, {0.1f, 4, 4});
  Rigidbody* ball = AddBody(MakeSphere(world, "Ball", {0.1f, 0, 0}, 0.1f));
  ball->collisionDetection = GetParam().mode;
  world.Step(0.02f);
  // At 100 units a second the ball's centre goes 0.1, 2.1, 4.1, 6.1. The wall fills 4.95 to 5.05
  // and the ball's radius is 0.1, so no step ends with the two overlapping.
  ball->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  StepFrames(world, 10);
  EXPECT_EQ(ball->transform().position().x > 5, GetParam().passesThrough) << ball->transform().position().x;
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBall,
                         ::testing::Values(DetectionCase{"Discrete", CollisionDetectionMode::Discrete, true},
                                           DetectionCase{"Continuous", CollisionDetectionMode::Continuous, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bodies, FrozenBodyInTheHandFollowsItsParentAndFallsWhenThrown) {
  World world;
  GameObject* ground = MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  (void)ground;
  GameObject* hand = world.CreateObject("Hand");
  hand->transform().SetPosition({0, 2, 0});
  GameObject* item = MakeBox(world, "Item", {0, 2, 0.5f}, {0.3f, 0.3f, 0.3f}, hand);
  Rigidbody* rb = AddBody(item);
  rb->constraints = RigidbodyConstraints::FreezeAll;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  for (int frame = 1; frame <= 50; ++frame) {
    // Moves only the hand, 0.1 a frame, so after 50 frames the item must be at x = 5 through its
    // parent.
    hand->transform().SetPosition({0.1f * static_cast<float>(frame), 2, 0});
    world.Step(0.02f);
  }
  EXPECT_NEAR(item->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(item->transform().position().y, 2, 1e-4f) << "no falling while held";
  RaycastHit hit;
  // The ray comes down over the item's new place; had the collider stayed behind, it would meet
  // the ground instead.
  ASSERT_TRUE(physics.Raycast({5, 5, 0.5f}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject.get(), item) << "the body is where the hand took it";

  // Released in the air at y = 2: the item must keep its world position when it leaves the hand,
  // and it must be unfrozen for gravity and the throw to move it.
  item->SetParent(nullptr);
  rb->constraints = RigidbodyConstraints::None;
  rb->AddForce({0, 0, 4}, ForceMode::VelocityChange);
  StepFrames(world, 100);
  // The ground's top is at 0 and the item is 0.3 high, so at rest its centre is at 0.15.
  EXPECT_NEAR(item->transform().position().y, 0.15f, 0.05f) << "landed";
  EXPECT_GT(item->transform().position().z, 2);
}

TEST(Bodies, RigidBodyAddedAndDestroyedAtRunTime) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* crate = MakeBox(world, "Crate", {0, 3, 0}, {1, 1, 1});
  StepFrames(world, 10);
  EXPECT_EQ(crate->transform().position().y, 3) << "a collider alone is static";
  AddBody(crate);
  // 0.4 s of falling is about 0.8 units, so the crate is near 2.2 and still clear of the ground
  // when its body is removed. Another 0.4 s as a falling body would go far beyond the tolerance of
  // 0.1.
  StepFrames(world, 20);
  const float midFall = crate->transform().position().y;
  EXPECT_LT(midFall, 2.5f);
  world.Destroy(crate->GetComponent<Rigidbody>());
  StepFrames(world, 20);
  EXPECT_NEAR(crate->transform().position().y, midFall, 0.1f) << "static again";
}

TEST(Bodies, OutsideWriteTeleportsADynamicBody) {
  World world;
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  GameObject* ball = MakeSphere(world, "Ball", {0, 0, 0}, 0.5f);
  AddBody(ball);
  world.Step(0.02f);
  // The position is written through the transform, not the body. The next step must take it over
  // rather than put the old position back, and the ray below checks that the collider came along.
  ball->transform().SetPosition({3, 4, 5});
  world.Step(0.02f);
  EXPECT_EQ(ball->transform().position(), Vec3(3, 4, 5));
  RaycastHit hit;
  EXPECT_TRUE(PhysicsWorld::Of(world).Raycast({3, 10, 5}, {0, -1, 0}, 20, PhysicsWorld::kAllLayers, hit));
}

TEST(Bodies, BadMeshIsLeftOutWithItsReason) {
  World world;
  GameObject* floor = world.CreateObject("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // There are three vertices, so 7 is out of range; the log has to name the object, the place in
  // the index list and the value.
  mesh->indices = {0, 1, 7};
  LogCapture log;
  world.Step(0.02f);
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("Floor"), std::string::npos);
  EXPECT_NE(log.Texts()[0].find("index [2] = 7"), std::string::npos) << log.Texts()[0];
  // Correcting the field on the same component is enough: the next step takes up the mesh.
  mesh->indices = {0, 2, 1};
  world.Step(0.02f);
  RaycastHit hit;
  EXPECT_TRUE(PhysicsWorld::Of(world).Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, PhysicsWorld::kAllLayers, hit));
}

TEST(Bodies, FieldsAreSettableByName) {
  World world;
  GameObject* o = world.CreateObject("O");
  const TypeInfo* type = TypeRegistry::Global().Find("Rigidbody");
  ASSERT_NE(type, nullptr);
  Component* rb = o->AddComponent(*type);
  // A setter returns an empty string when it has taken the value and an error text when it has
  // not.
  EXPECT_EQ(type->FindField("constraints")->set(*rb, Value(126)), "");
  EXPECT_EQ(type->FindField("drag")->set(*rb, Value(0.2)), "");
  EXPECT_TRUE(static_cast<Rigidbody*>(rb)->FollowsTransform());
  const TypeInfo* box = TypeRegistry::Global().Find("BoxCollider");
  ASSERT_NE(box, nullptr);
  Component* c = o->AddComponent(*box);
  EXPECT_EQ(box->FindField("isTrigger")->set(*c, Value(true)), "") << "base fields found through the type";
  // Text is not a size, so a message must come back.
  EXPECT_NE(box->FindField("size")->set(*c, Value("big")), "");
  EXPECT_TRUE(static_cast<BoxCollider*>(c)->isTrigger);
}

}  // namespace
}  // namespace platform
