// What a new player sees of the shipping gameplay scene: the round ceiling lamps are fixed to the
// ceiling, the street is walled in by house fronts so no look along it ends in the sky below the
// horizon, and the neighbour has a walker's figure with a neck and a mouth.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/props/EyeBlinkController.h"
#include "game/gameplay/props/Npc_Manager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Model.h"
#include "platform/ui/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vec3;
using scenetest::Returning;

struct Box {
  Vec3 lo{1e9f}, hi{-1e9f};
  void Add(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

// The world box around what `o` draws: its model's vertices, or the corners of its primitive.
Box Drawn(const GameObject& o) {
  const auto& r = *o.GetComponent<platform::MeshRenderer>();
  const auto& t = o.transform();
  Box box;
  if (!r.mesh.empty()) {
    auto mesh = platform::Models::Mesh(CATGAME_ASSETS_DIR, r.mesh);
    EXPECT_TRUE(mesh) << mesh.message();
    if (mesh)
      for (const auto& v : mesh.value()->vertices) box.Add(t.TransformPoint(v.position));
    return box;
  }
  const float tall = r.shape == "capsule" || r.shape == "cylinder" ? 1.0f : 0.5f;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-tall, tall})
      for (float z : {-0.5f, 0.5f}) box.Add(t.TransformPoint({x, y, z}));
  return box;
}

// Every active object under `root` (itself included) that draws something.
std::vector<GameObject*> Drawers(GameObject* root) {
  std::vector<GameObject*> out, open{root};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->GetComponent<platform::MeshRenderer>()) out.push_back(o);
    for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->GetChild(i));
  }
  return out;
}

// How far along the ray the box is first met, or a negative number when it is missed.
float Meets(const Box& b, Vec3 from, Vec3 dir) {
  float enter = 0, leave = 1e9f;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-7f) {
      if (from[k] < b.lo[k] || from[k] > b.hi[k]) return -1;
      continue;
    }
    float a = (b.lo[k] - from[k]) / dir[k], c = (b.hi[k] - from[k]) / dir[k];
    enter = std::max(enter, std::min(a, c));
    leave = std::min(leave, std::max(a, c));
  }
  return enter <= leave ? enter : -1;
}

TEST(ShippingLooks, EveryRoundCeilingLampIsFixedToTheCeilingByAFittingThatDrawsOnly) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  auto& physics = platform::PhysicsWorld::Of(*s.world);
  std::vector<GameObject*> drawn = Drawers(s.At("HomeLevel/Decorations"));
  for (const char* room : {"Living", "Kitchen", "Bedroom", "Playroom"}) {
    SCOPED_TRACE(room);
    GameObject* lamp = s.At(std::string("HomeLevel/Decorations/CeilingLamp") + room);
    ASSERT_TRUE(lamp);
    ASSERT_TRUE(lamp->GetComponent<platform::BoxCollider>()) << "the aim still meets the lamp";
    const Box shade = Drawn(*lamp);
    const Vec3 centre = (shade.lo + shade.hi) * 0.5f;
    platform::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({centre.x, shade.hi.y + 0.001f, centre.z}, {0, 1, 0}, 5, ~0u, lamp, hit));
    const float ceiling = hit.point.y;
    ASSERT_GT(ceiling, shade.hi.y) << "a gap the fitting has to close";
    bool fitted = false;
    for (GameObject* o : drawn) {
      if (o == lamp || o->GetComponent<platform::Collider>()) continue;
      const Box f = Drawn(*o);
      const bool over = f.lo.x <= centre.x && f.hi.x >= centre.x && f.lo.z <= centre.z && f.hi.z >= centre.z &&
                        f.lo.x >= shade.lo.x && f.hi.x <= shade.hi.x && f.lo.z >= shade.lo.z && f.hi.z <= shade.hi.z;
      if (over && f.lo.y <= shade.hi.y && f.hi.y >= ceiling) fitted = true;
    }
    EXPECT_TRUE(fitted) << "nothing drawn joins the lamp's top (" << shade.hi.y << ") to the ceiling (" << ceiling
                        << ")";
  }
}

TEST(ShippingLooks, FromAnywhereOnTheStreetEveryLookAlongOrBelowTheHorizonEndsOnSomethingDrawn) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  GameObject* ground = s.At("HomeLevel/Street/StreetFloor/StreetGround");
  GameObject* eye = s.At("Cat/CatCamera");
  ASSERT_TRUE(ground && eye);
  const float far = eye->GetComponent<platform::Camera>()->farClipPlane;

  std::vector<Box> level;
  for (GameObject* o : Drawers(s.At("HomeLevel"))) level.push_back(Drawn(*o));
  const Box street = Drawn(*ground);
  int looks = 0;
  for (float x = street.lo.x + 0.3f; x <= street.hi.x - 0.3f; x += 2.5f)
    for (float z = street.lo.z + 0.3f; z <= street.hi.z - 0.3f; z += 2.5f)
      for (float height : {0.45f, 2.0f})  // the cat's eyes standing, and at the top of a jump
        for (float pitch : {0.0f, -1.0f, -5.0f})
          for (int k = 0; k < 24; ++k) {
            const float yaw = 2 * 3.14159265f * static_cast<float>(k) / 24, p = glm::radians(pitch);
            const Vec3 from{x, street.hi.y + height, z};
            const Vec3 dir{std::cos(p) * std::sin(yaw), std::sin(p), std::cos(p) * std::cos(yaw)};
            float nearest = 1e9f;
            for (const Box& b : level) {
              const float d = Meets(b, from, dir);
              if (d >= 0) nearest = std::min(nearest, d);
            }
            ++looks;
            if (nearest > far) {
              ADD_FAILURE() << "sky below the horizon from (" << x << ", " << from.y << ", " << z << ") toward yaw "
                            << glm::degrees(yaw) << ", pitch " << pitch;
              return;
            }
          }
  EXPECT_GT(looks, 1000);

  // The houses are drawn only: the street's colliders, and so its navigation, are what they were.
  GameObject* around = s.At("HomeLevel/Street/Surroundings");
  ASSERT_TRUE(around);
  EXPECT_FALSE(around->GetComponentInChildren<platform::Collider>(true));
}

TEST(ShippingLooks, TheNeighbourHasAWalkersFigureWithANeckAMouthAndEyesOfAWalkersSize) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  const std::string at = "HomeLevel/Street/StreetProps/Obstacles/Neighbour/";
  GameObject* neighbour = s.At("HomeLevel/Street/StreetProps/Obstacles/Neighbour");
  GameObject* body = s.At(at + "Body");
  GameObject* neck = s.At(at + "Neck");
  GameObject* head = s.At(at + "Head");
  GameObject* mouth = s.At(at + "Mouth");
  GameObject* eye = s.At(at + "NeighbourEyes/RightEyeOpen");
  ASSERT_TRUE(neighbour && body && neck && head && mouth && eye);
  // He still cries out when hit, and his eyes still blink.
  EXPECT_TRUE(neighbour->GetComponent<platform::CapsuleCollider>() && neighbour->GetComponent<Npc_Manager>());
  EXPECT_TRUE(s.At(at + "NeighbourEyes")->GetComponent<EyeBlinkController>());

  const Box b = Drawn(*body), n = Drawn(*neck), h = Drawn(*head), m = Drawn(*mouth), e = Drawn(*eye);
  EXPECT_GT(h.lo.y, b.hi.y + 0.03f) << "the head stands clear of the body";
  EXPECT_LE(n.lo.y, b.hi.y);
  EXPECT_GE(n.hi.y, h.lo.y) << "the neck joins them";
  EXPECT_LT(n.hi.x - n.lo.x, (h.hi.x - h.lo.x) * 0.6f);

  // His face in his own frame: the mouth below the eyes, both on the front of the head.
  auto local = [&](const Box& x) { return neighbour->transform().InverseTransformPoint((x.lo + x.hi) * 0.5f); };
  const Vec3 headAt = local(h), mouthAt = local(m), eyeAt = local(e);
  EXPECT_LT(mouthAt.y, eyeAt.y - 0.03f);
  EXPECT_GT(mouthAt.z, headAt.z + 0.08f);
  EXPECT_GT(eyeAt.z, headAt.z + 0.08f);

  // His eyes are as big on his head as a street walker's are on theirs.
  const std::string walker = "LevelLife/StreetLife/StreetWalkers/StreetWalker1/Model/";
  ASSERT_TRUE(s.At(walker + "Head") && s.At(walker + "EyeRight"));
  const Box wh = Drawn(*s.At(walker + "Head")), we = Drawn(*s.At(walker + "EyeRight"));
  const float walkerEye = (we.hi.y - we.lo.y) / (wh.hi.y - wh.lo.y), hisEye = (e.hi.y - e.lo.y) / (h.hi.y - h.lo.y);
  EXPECT_LT(hisEye, walkerEye * 1.3f);
}

}  // namespace
