/*
 * Checks which camera counts as the main one as tags and activity change, and that viewport points
 * turn into the right ray directions.
 */
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host::testing {
namespace {

using platform::Vec3;

TEST(Camera, MainIsTheTaggedOneAndItsRayGoesThroughThePoint) {
  platform::World world;
  auto* first = world.CreateObject("Preview")->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::main(world), first);
  platform::GameObject* o = world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetPosition({0, 2, -10});
  auto* main = o->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::main(world), main);

  Vec3 origin, direction;
  // The pixel is the exact middle of the viewport, so the ray follows the camera's axis.
  main->ViewportPointToRay({640, 360}, {1280, 720}, origin, direction);
  EXPECT_NEAR(direction.z, 1, 1e-4) << "the camera looks along +z";
  // The right edge's middle: along the horizontal half-angle of a 60 degree view at 16:9.
  main->ViewportPointToRay({1280, 360}, {1280, 720}, origin, direction);
  // tan(30°) is 0.577, and times 16 / 9 it gives about 1.026.
  EXPECT_NEAR(direction.x / direction.z, std::tan(glm::radians(30.0f)) * 16 / 9, 1e-3);
  EXPECT_NEAR(direction.y, 0, 1e-4);

  // An inactive camera is passed over even with the tag, so the untagged one takes its place.
  o->SetActive(false);
  EXPECT_EQ(platform::Camera::main(world), first);
}

}  // namespace
}  // namespace host::testing
