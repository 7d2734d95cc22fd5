// The shipping home's colliders, built from the gameplay scene's file: looking up from anywhere in
// its rooms, the aim meets something of the house, so a throw upward always lands in it.
#include "ShippingCat.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(ShippingHome, LookingUpFromAnywhereInTheRoomsMeetsTheHouse) {
  World world;
  ASSERT_NE(testing::BuildFromShippingScene(world, "HomeLevel",
                                            {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}, true),
            nullptr);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  world.Step(0.02f);
  constexpr float kEye = 0.44f;  // the shipping cat's camera, standing
  int rays = 0, escaped = 0;
  // Away from the outer walls, so the rays go up to the ceilings rather than out of a doorway.
  for (float x = -10; x <= 10.01f; x += 1.0f)
    for (float z = -6; z <= 6.01f; z += 1.0f)
      for (float pitch : {50.0f, 65.0f, 80.0f, 90.0f})
        for (int yaw = 0; yaw < 360; yaw += 30) {
          const float p = glm::radians(pitch), y = glm::radians(static_cast<float>(yaw));
          const Vec3 dir{std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)};
          RaycastHit hit;
          ++rays;
          const bool met = physics.Raycast({x, kEye, z}, dir, 1000, PhysicsWorld::kAllLayers, hit);
          if (met && hit.point.y <= 3.01f && std::abs(hit.point.x) <= 12.1f && std::abs(hit.point.z) <= 8.1f) continue;
          if (++escaped <= 3)
            ADD_FAILURE() << "from (" << x << ", " << z << ") at pitch " << pitch << ", yaw " << yaw << ": "
                          << (met ? "met " + hit.gameObject->name() + " outside the house" : std::string("met nothing"));
        }
  EXPECT_EQ(escaped, 0) << "of " << rays << " rays";
}

// What hangs from the ceiling and stands in the rooms is met where it is drawn, not through it.
TEST(ShippingHome, TheLampsMeetTheAimWhereTheyAreDrawn) {
  World world;
  ASSERT_NE(testing::BuildFromShippingScene(world, "HomeLevel", {"BoxCollider"}, true), nullptr);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  world.Step(0.02f);
  for (const char* name : {"CeilingLampLiving", "CeilingLampKitchen", "CeilingLampBedroom", "CeilingLampPlayroom",
                           "LampShade"}) {
    GameObject* lamp = world.FindByPath(std::string("HomeLevel/Decorations/") + name);
    ASSERT_NE(lamp, nullptr) << name;
    const Vec3 at = lamp->transform().position();
    const float underside = at.y - lamp->transform().lossyScale().y / 2;
    RaycastHit hit;
    // From beside the floor lamp's pole, so the shade is met rather than the pole.
    const Vec3 from{at.x + 0.2f, 0.44f, at.z};
    ASSERT_TRUE(physics.Raycast(from, kUp, 10, PhysicsWorld::kAllLayers, hit)) << name;
    EXPECT_EQ(hit.gameObject.get(), lamp) << name << " met " << hit.gameObject->name();
    EXPECT_NEAR(hit.point.y, underside, 0.01f) << name;
  }
}

}  // namespace
}  // namespace platform
