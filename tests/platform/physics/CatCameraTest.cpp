// The shipping cat's camera and body, built from the gameplay scene's file: the body keeps every
// surface farther from the camera than its near plane reaches, so the view never opens into the
// inside of a wall or of the furniture.
#include "ShippingCat.h"

#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Landscape phones run up to about 2.4 : 1.
constexpr float kWidestAspect = 2.4f;

// How far the near plane's corners lie from the camera.
float NearPlaneReach(const Camera& camera, float aspect) {
  const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return camera.nearClipPlane * std::sqrt(1 + t * t + t * t * aspect * aspect);
}

struct ShippingCatView {
  explicit ShippingCatView(World& world) {
    cat = testing::BuildFromShippingScene(world, "Cat", {"CharacterMover", "SphereCollider", "Camera"}, true);
    if (!cat) return;
    mover = cat->GetComponent<CharacterMover>();
    if (GameObject* o = world.FindByPath("Cat/CatCamera")) camera = o->GetComponent<Camera>();
  }
  GameObject* cat = nullptr;
  CharacterMover* mover = nullptr;
  Camera* camera = nullptr;
};

TEST(ShippingCatCamera, SitsInsideTheBodyByMoreThanItsNearPlaneReaches) {
  World world;
  ShippingCatView view(world);
  ASSERT_TRUE(view.mover && view.camera);
  const CharacterMover& m = *view.mover;
  Vec3 bottom, top;
  m.Segment(Vec3(0), bottom, top);
  const Vec3 eye = view.camera->transform().localPosition();
  const Vec3 onAxis{0, std::clamp(eye.y, bottom.y, top.y), 0};
  // Nothing comes nearer the body than its skin, so nothing comes nearer the eye than this.
  const float clearance = m.radius + m.skinWidth - Distance(eye, onAxis);
  for (float aspect : {16.0f / 9, kWidestAspect})
    EXPECT_GE(clearance, NearPlaneReach(*view.camera, aspect)) << "aspect " << aspect;
}

// The cat walks into the shipping home's walls and furniture, facing them, and looks about.
struct Bump {
  const char* name;
  Vec3 start;
  Vec3 direction;
};

class ShippingCatBumps : public ::testing::TestWithParam<Bump> {};

TEST_P(ShippingCatBumps, NoSurfaceComesWithinTheNearPlane) {
  World world;
  ASSERT_NE(testing::BuildFromShippingScene(world, "HomeLevel",
                                            {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}, true),
            nullptr);
  ShippingCatView view(world);
  ASSERT_TRUE(view.mover && view.camera);
  const Bump& bump = GetParam();
  const Vec3 dir = Normalized(bump.direction);
  view.cat->transform().SetPosition(bump.start);
  view.cat->transform().SetRotation(LookRotation(dir, kUp));
  constexpr float kFrame = 1.0f / 60;
  for (int i = 0; i < 20; ++i) world.Step(kFrame);  // settles on the floor
  const Vec3 settled = view.cat->transform().position();
  ASSERT_LT(Distance(settled, bump.start), 0.5f);
  for (int i = 0; i < 120; ++i) {
    view.mover->Move(dir * (4 * kFrame));  // the shipping player mover's speed
    world.Step(kFrame);
  }
  ASSERT_LT(Distance(view.cat->transform().position(), settled), 3) << "two seconds' walk, stopped by it";
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  const float reach = NearPlaneReach(*view.camera, kWidestAspect);
  const Vec3 eye = view.camera->transform().position();
  Vec3 push;
  EXPECT_FALSE(physics.CapsulePenetration(eye, eye, reach, PhysicsWorld::kAllLayers, view.cat, push))
      << "a surface within " << reach << " of the camera at " << eye.x << ", " << eye.y << ", " << eye.z;
  // Looking up, ahead and down moves nothing but the view.
  for (float pitch : {-70.0f, 0.0f, 70.0f}) {
    view.camera->transform().SetLocalEulerAngles({pitch, 0, 0});
    RaycastHit hit;
    if (physics.Raycast(eye, view.camera->transform().forward(), 100, PhysicsWorld::kAllLayers, view.cat, hit))
      EXPECT_GT(hit.distance, reach) << "pitch " << pitch << ": " << hit.gameObject->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Home, ShippingCatBumps,
    ::testing::Values(Bump{"SouthWall", {-8, 0.32f, -6}, {0, 0, -1}}, Bump{"PlayroomCorner", {10, 0.32f, 6}, {1, 0, 1}},
                      Bump{"CoffeeTable", {-4, 0.32f, -4}, {0, 0, -1}}, Bump{"Sofa", {-2, 0.32f, -6.4f}, {0, 0, -1}},
                      Bump{"FloorLampPole", {2.6f, 0.32f, -5.5f}, {0, 0, -1}},
                      Bump{"HallWall", {2, 0.32f, -1.5f}, {0, 0, 1}},
                      Bump{"Fridge", {9.5f, 0.32f, -1}, {1, 0, 0.1f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
