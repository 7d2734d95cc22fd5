/*
 * Builds a navigation mesh from box colliders and steps a World at 0.02 s a frame to see how
 * agents walk on it. Build must succeed before points are sampled or agents given a destination;
 * after that Step moves each enabled agent and its transform is what the tests measure. Most walks
 * run along z = -8 or 8, beyond the ends of the wall, so the straight line is free and distances
 * can be worked out by hand. The last test builds with no walkable source.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A 20 x 20 floor (top at y = 0) split by a wall along z from -6 to 6 at x = 0: from one side to
// the other is round an end of the wall.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* level = world_.CreateObject("Level");
    level->AddComponent<NavMeshSource>();
    // The floor has no source of its own; it is walkable through the one on its parent. The wall
    // stands outside that parent and carries its own, marked not walkable.
    AddBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, level);
    GameObject* wall = AddBox("Wall", {0, 1, 0}, {0.5f, 2, 12}, nullptr);
    wall->AddComponent<NavMeshSource>()->walkable = false;
  }

  GameObject* AddBox(std::string name, Vec3 at, Vec3 size, GameObject* parent) {
    GameObject* o = world_.CreateObject(std::move(name), parent);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  NavMeshAgent* AddAgent(Vec3 at) {
    GameObject* o = world_.CreateObject("Mom");
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }

  // Half the wall's 0.5 thickness, widened by the radius. The ends are not widened, so an agent
  // rounding them at |z| just over 6 counts as outside.
  static bool InsideWall(Vec3 p, float radius) { return std::abs(p.x) < 0.25f + radius && std::abs(p.z) < 6; }

  NavMeshWorld& nav() { return NavMeshWorld::Of(world_); }
  World world_;
};

TEST_F(NavTest, AgentWalksAroundTheObstacleToASampledPoint) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, 0});
  Vec3 goal{0};
  // The query point is 1 above the floor, within the radius of 2, so the result must drop to the
  // floor.
  ASSERT_TRUE(nav().SamplePosition({5, 1, 0}, 2, goal));
  EXPECT_NEAR(goal.y, 0, 0.15f) << "on the floor";
  ASSERT_TRUE(mom->SetDestination(goal));
  // Straight through is 10. Round the wall's end at (0, 6) it is 2 x sqrt(25 + 36), about 15.6, so
  // more than 14 rules out the direct line.
  EXPECT_GT(mom->remainingDistance(), 14) << "round the wall, not through it";

  float widest = 0;
  for (int frame = 0; frame < 400; ++frame) {
    world_.Step(0.02f);
    Vec3 p = mom->transform().position();
    // Checked every frame, since the final position alone would not show a shortcut through the
    // wall. The factor 0.9 allows a slight graze of the edge.
    ASSERT_FALSE(InsideWall(p, mom->radius * 0.9f)) << "frame " << frame << " at " << ToString(p);
    widest = std::max(widest, std::abs(p.z));
  }
  // Past |z| = 6 the agent has gone round an end; either end will do, as widest takes the absolute
  // value.
  EXPECT_GT(widest, 6);
  EXPECT_LT(Distance(mom->transform().position(), goal), 0.2f);
  EXPECT_LT(mom->remainingDistance(), 0.2f);
  EXPECT_LT(glm::length(mom->velocity()), 0.1f);
}

TEST_F(NavTest, AgentTurnsTowardWhereItWalks) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, -8});
  mom->angularSpeed = 720;
  mom->SetDestination({5, 0, -8});
  for (int frame = 0; frame < 50; ++frame) world_.Step(0.02f);
  // The goal lies due +x, and a forward x above 0.95 means facing within about 18 degrees of it
  // after one second.
  EXPECT_GT(mom->transform().forward().x, 0.95f);
}

TEST_F(NavTest, SamplingFindsTheNearestPointWithinTheRadiusOnly) {
  ASSERT_TRUE(nav().Build());
  Vec3 out{0};
  ASSERT_TRUE(nav().SamplePosition({3, 1.5f, 3}, 2, out));
  EXPECT_NEAR(out.x, 3, 0.1f);
  EXPECT_NEAR(out.z, 3, 0.1f);
  EXPECT_NEAR(out.y, 0, 0.15f);
  Vec3 kept{7, 7, 7};
  // The floor ends at 10, so its nearest corner is about 42 away from this point, far beyond the
  // radius of 5.
  EXPECT_FALSE(nav().SamplePosition({40, 0, 40}, 5, kept));
  EXPECT_EQ(kept, Vec3(7, 7, 7)) << "no point found: the caller's value stays";
  EXPECT_FALSE(nav().SamplePosition({0, 1, 0}, 0.5f, kept)) << "the wall's top is not walkable";
}

TEST_F(NavTest, WritesToADisabledAgentAreKeptForWhenItIsEnabled) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, -8});
  mom->SetEnabled(false);
  // The call reports false yet keeps the destination, which the agent takes up once enabled.
  EXPECT_FALSE(mom->SetDestination({5, 0, -8}));
  mom->speed = 5;
  for (int frame = 0; frame < 50; ++frame) world_.Step(0.02f);
  EXPECT_NEAR(mom->transform().position().x, -5, 1e-4f) << "disabled agents stand still";
  EXPECT_EQ(mom->destination(), Vec3(5, 0, -8));
  mom->SetEnabled(true);
  // 3 s at the speed of 5 set while disabled: enough for the 10 to the goal, with time left to
  // speed up and brake.
  for (int frame = 0; frame < 150; ++frame) world_.Step(0.02f);
  EXPECT_NEAR(mom->transform().position().x, 5, 0.2f);
}

TEST_F(NavTest, StopFlagHoldsTheAgentAndReleasingItResumes) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, -8});
  mom->SetDestination({5, 0, -8});
  for (int frame = 0; frame < 30; ++frame) world_.Step(0.02f);
  mom->isStopped = true;
  // Gives the agent 1.2 s to come to rest before its position is taken as the held one.
  for (int frame = 0; frame < 60; ++frame) world_.Step(0.02f);
  const Vec3 held = mom->transform().position();
  // Still well short of the goal at 5, so the agent stands because of the flag and not because it
  // arrived.
  EXPECT_LT(held.x, 3);
  for (int frame = 0; frame < 30; ++frame) world_.Step(0.02f);
  EXPECT_LT(Distance(mom->transform().position(), held), 1e-3f);
  EXPECT_GT(mom->remainingDistance(), 1) << "the path is kept while stopped";
  mom->isStopped = false;
  for (int frame = 0; frame < 200; ++frame) world_.Step(0.02f);
  EXPECT_NEAR(mom->transform().position().x, 5, 0.2f);
}

// From rest along open floor: speed caps the pace, acceleration how soon it is reached.
TEST_F(NavTest, SpeedAndAccelerationSetThePace) {
  struct Case {
    float speed, acceleration;
    float afterOneSecond;  // metres walked
  };
  // With acceleration 100 the cap is reached almost at once, so one second covers about 2 or 4.
  // With acceleration 1 the distance is 1/2 x 1 x 1² = 0.5 and the cap of 2 is not reached.
  const Case cases[] = {{2, 100, 2}, {4, 100, 4}, {2, 1, 0.5f}};
  ASSERT_TRUE(nav().Build());
  for (const Case& c : cases) {
    NavMeshAgent* mom = AddAgent({-8, 0, -8});
    mom->speed = c.speed;
    mom->acceleration = c.acceleration;
    mom->SetDestination({8, 0, -8});
    for (int frame = 0; frame < 50; ++frame) world_.Step(0.02f);
    // The margin grows with the distance: 0.35 for 2 metres, 0.125 for 0.5.
    EXPECT_NEAR(mom->transform().position().x + 8, c.afterOneSecond, 0.15f * c.afterOneSecond + 0.05f)
        << "speed " << c.speed << ", acceleration " << c.acceleration;
    // Each case starts at the same spot, so the earlier agent must be gone before the next is
    // added.
    world_.DestroyImmediate(&mom->gameObject());
  }
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, -8});
  mom->stoppingDistance = 2;
  mom->SetDestination({5, 0, -8});
  for (int frame = 0; frame < 300; ++frame) world_.Step(0.02f);
  const float left = Distance(mom->transform().position(), Vec3(5, 0, -8));
  // A band around the stopping distance of 2, as the agent needs some room to brake and may end a
  // little nearer.
  EXPECT_GT(left, 1.2f);
  EXPECT_LT(left, 2.2f);
}

TEST_F(NavTest, AgentMovedFromOutsideGoesOnFromThere) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-5, 0, -8});
  mom->SetDestination({5, 0, -8});
  world_.Step(0.02f);
  // Moves the agent mid-walk to the other side of the floor. The destination is not set again, so
  // it must survive the move and be reached from the new place.
  mom->Warp({5, 0, 8});
  for (int frame = 0; frame < 300; ++frame) world_.Step(0.02f);
  EXPECT_LT(Distance(mom->transform().position(), Vec3(5, 0, -8)), 0.2f);
}

TEST_F(NavTest, TurningTheAgentFromOutsideKeepsItsPace) {
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* mom = AddAgent({-8, 0, -8});
  mom->speed = 2;
  mom->acceleration = 8;
  mom->SetDestination({8, 0, -8});
  for (int frame = 0; frame < 100; ++frame) {
    // As a chaser does: turn toward the target every frame.
    mom->transform().SetRotation(LookRotation(Vec3(1, 0, 0)));
    world_.Step(0.02f);
  }
  // Reaching speed 2 at acceleration 8 takes 0.25 s and 0.25 m; the other 1.75 s add 3.5, so about
  // 3.75 is the ideal. Falling below 3 would mean that the turning slows the walk.
  EXPECT_GT(mom->transform().position().x + 8, 3.0f);
}

TEST(NavBuild, NothingWalkableIsAnErrorAndLeavesNoMesh) {
  World world;
  GameObject* crate = world.CreateObject("Crate");
  crate->AddComponent<BoxCollider>();
  // The crate is the sole source, and it blocks rather than carries, so the build has no ground to
  // work with.
  crate->AddComponent<NavMeshSource>()->walkable = false;
  LogCapture log;
  NavMeshWorld& nav = NavMeshWorld::Of(world);
  EXPECT_FALSE(nav.Build());
  EXPECT_FALSE(nav.IsBuilt());
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("no walkable ground"), std::string::npos) << log.Texts()[0];
  Vec3 out{1, 2, 3};
  // Without a mesh a query just finds nothing.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 5, out));
}

}  // namespace
}  // namespace platform
