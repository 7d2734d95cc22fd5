// The figures of the shipping gameplay scene: Mom's limbs swing as she walks and chases, her weapon
// arm swings in the catch, she stands straight again when she stops; the cat's paws sit low in
// the corners of its view while its own body stays out of it; the street fighter keeps its guard
// up, strides as it walks and throws its right.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/characters/EnemyAI.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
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
using platform::Quat;
using platform::Vec3;
using scenetest::Returning;

float DegreesBetween(Quat a, Quat b) {
  float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2 * std::acos(d) * 180 / 3.14159265f;
}

// The widest turn between two poses of `part` over `seconds` of play.
float Swing(scenetest::GameplayRun& s, GameObject* part, float seconds) {
  std::vector<Quat> poses{part->transform().localRotation()};
  for (float t = 0; t < seconds; t += scenetest::kFrame) {
    s.world->Step(scenetest::kFrame);
    poses.push_back(part->transform().localRotation());
  }
  float widest = 0;
  for (const Quat& a : poses)
    for (const Quat& b : poses) widest = std::max(widest, DegreesBetween(a, b));
  return widest;
}

TEST(ShippingFigures, MomsLimbsSwingAsSheWalksWiderAsSheChasesAndHerWeaponArmStrikesInTheCatch) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(Granny::instance && Granny::instance->animator);
  Granny& mom = *Granny::instance;
  GameObject* leftLeg = s.At("Mom/Model/LeftLeg");
  GameObject* leftArm = s.At("Mom/Model/LeftArm");
  GameObject* rightArm = s.At("Mom/Model/RightArm");
  GameObject* hand = s.At("Mom/Model/RightHand");
  ASSERT_TRUE(leftLeg && leftArm && rightArm && hand);

  mom.GrannyMoveStart();
  s.Seconds(0.1f);
  ASSERT_EQ(mom.animator->currentStateName(), "Walk");
  const float walkLeg = Swing(s, leftLeg, 1.0f);
  EXPECT_GT(walkLeg, 30.0f);
  EXPECT_GT(Swing(s, leftArm, 1.0f), 20.0f);

  mom.GrannyFollow(false);
  s.Seconds(1.1f);
  ASSERT_TRUE(mom.FollowPlayer);
  ASSERT_EQ(mom.animator->currentStateName(), "Run");
  EXPECT_GT(Swing(s, leftLeg, 0.5f), walkLeg + 25) << "running strides are wider";

  mom.AttackPlayer();
  s.Seconds(2 * scenetest::kFrame);  // into the catch, out of the last stride
  ASSERT_EQ(mom.animator->currentStateName(), "Attack");
  const Vec3 weaponBefore = hand->transform().TransformPoint({0, -0.6f, 0});
  EXPECT_GT(Swing(s, rightArm, 0.6f), 100.0f) << "wound back, then brought down";
  // The weapons hang in the holder, which follows the arm.
  EXPECT_LT(DegreesBetween(hand->transform().localRotation(), rightArm->transform().localRotation()), 0.01f);
  EXPECT_GT(platform::Distance(weaponBefore, hand->transform().TransformPoint({0, -0.6f, 0})), 0.4f);
}

TEST(ShippingFigures, MomStandsStraightOnceSheStopsWhateverStrideSheWasIn) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(Granny::instance && Granny::instance->animator);
  platform::Animator& anim = *Granny::instance->animator;
  for (float stride : {0.3f, 0.65f}) {
    SCOPED_TRACE(stride);
    anim.SetFloat("MoveSpeed", 1);
    s.Seconds(stride);
    anim.SetFloat("MoveSpeed", 0);
    s.Seconds(0.1f);
    ASSERT_EQ(anim.currentStateName(), "Idle");
    for (const char* limb : {"LeftLeg", "RightLeg", "LeftArm", "RightArm", "RightHand"}) {
      const Quat q = s.At(std::string("Mom/Model/") + limb)->transform().localRotation();
      EXPECT_LT(DegreesBetween(q, platform::Identity()), 6.0f) << limb;
    }
    EXPECT_LT(DegreesBetween(s.At("Mom/Model")->transform().localRotation(), platform::Identity()), 0.5f);
  }
}

TEST(ShippingFigures, TheIntrosMomWalksInOnSwingingLegsAndItsCatSitsThenRunsOff) {
  scenetest::GameplayRun s({{"FirstOpen", 1}, {"GameTut", 0}, {"StartCut", 0}});
  ASSERT_TRUE(s.ok);
  GameObject* mom = s.At("StartCutScene/IntroGranny/Model/LeftLeg");
  GameObject* cat = s.At("StartCutScene/IntroCat/Figure");
  GameObject* catLeg = s.At("StartCutScene/IntroCat/Figure/BackLeftLeg");
  ASSERT_TRUE(mom && cat && catLeg);
  // The intro's clip starts after the fade's 2.6 s.
  s.Seconds(3.5f);
  EXPECT_GT(DegreesBetween(cat->transform().localRotation(), platform::Identity()), 15.0f) << "sitting up";
  s.Seconds(2.6f);  // her walk starts 3.4 s into the clip
  EXPECT_GT(Swing(s, mom, 1.2f), 30.0f);
  s.Seconds(2.2f);  // the cat runs from 6.8 s into it
  EXPECT_GT(Swing(s, catLeg, 0.6f), 50.0f);
  EXPECT_LT(DegreesBetween(cat->transform().localRotation(), platform::Identity()), 1.0f) << "level as it runs";
}

TEST(ShippingFigures, TheFighterHoldsItsGuardUpStridesAsItWalksAndThrowsItsRightInThePunch) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  GameObject* fighter = s.At("StreetFighter");
  ASSERT_TRUE(fighter);
  // Posed by hand here: its own choices (it strolls now and then) stay out of the way.
  fighter->GetComponent<EnemyAI>()->SetEnabled(false);
  platform::Animator& anim = *fighter->GetComponent<platform::Animator>();
  GameObject* leftLeg = s.At("StreetFighter/Model/LeftLeg");
  GameObject* rightElbow = s.At("StreetFighter/Model/RightArm/Elbow");
  ASSERT_TRUE(leftLeg && rightElbow);
  // The fists stand up before the chest, above the elbows, whatever it does but punch.
  auto guardUp = [&](const char* side) {
    GameObject* elbow = s.At(std::string("StreetFighter/Model/") + side + "Arm/Elbow");
    GameObject* fist = s.At(std::string("StreetFighter/Model/") + side + "Arm/Elbow/Fist");
    const Vec3 f = fighter->transform().InverseTransformPoint(fist->transform().position());
    EXPECT_GT(fist->transform().position().y, elbow->transform().position().y + 0.05f) << side;
    EXPECT_GT(f.y, 1.1f) << side;
    EXPECT_GT(f.z, 0.2f) << side << " in front";
  };
  s.Seconds(0.3f);
  ASSERT_EQ(anim.currentStateName(), "Idle");
  guardUp("Left");
  guardUp("Right");

  anim.SetBool("Idle", false);
  anim.SetBool("Walk", true);
  s.Seconds(0.1f);
  ASSERT_EQ(anim.currentStateName(), "Walk");
  EXPECT_GT(Swing(s, leftLeg, 0.8f), 30.0f);
  guardUp("Left");
  guardUp("Right");

  anim.SetBool("Walk", false);
  anim.SetBool("Punch", true);
  s.Seconds(scenetest::kFrame);
  ASSERT_EQ(anim.currentStateName(), "Punch");
  GameObject* fist = s.At("StreetFighter/Model/RightArm/Elbow/Fist");
  float reach = 0;
  for (float t = 0; t < 0.6f; t += scenetest::kFrame) {
    s.world->Step(scenetest::kFrame);
    reach = std::max(reach, fighter->transform().InverseTransformPoint(fist->transform().position()).z);
  }
  EXPECT_GT(reach, 0.55f) << "the arm shoots out straight";
  EXPECT_GT(Swing(s, rightElbow, 0.6f), 60.0f);
  guardUp("Left");
}

// Points on the surface of a unit primitive, as the renderer builds it.
std::vector<Vec3> SurfacePoints(const std::string& shape) {
  std::vector<Vec3> out;
  auto ring = [&](float y, float r) {
    for (int i = 0; i < 12; ++i) {
      float a = 2 * 3.14159265f * static_cast<float>(i) / 12;
      out.push_back({r * std::sin(a), y, r * std::cos(a)});
    }
  };
  if (shape == "sphere") {
    for (int i = 0; i <= 6; ++i) {
      float phi = 3.14159265f * static_cast<float>(i) / 6;
      ring(0.5f * std::cos(phi), 0.5f * std::sin(phi));
    }
  } else if (shape == "capsule") {
    for (int i = 0; i <= 3; ++i) {
      float phi = 3.14159265f / 2 * static_cast<float>(i) / 3;
      ring(0.5f + 0.5f * std::cos(phi), 0.5f * std::sin(phi));
      ring(-0.5f - 0.5f * std::cos(phi), 0.5f * std::sin(phi));
    }
  } else if (shape == "cylinder") {
    ring(1, 0.5f);
    ring(-1, 0.5f);
  } else {
    for (float x : {-0.5f, 0.0f, 0.5f})
      for (float y : {-0.5f, 0.0f, 0.5f})
        for (float z : {-0.5f, 0.0f, 0.5f})
          if (x != 0 || y != 0 || z != 0) out.push_back({x, y, z});
  }
  return out;
}

// Where a point falls in the camera's view: normalised device coordinates, or nothing when it
// lies outside the view (behind the near plane included).
struct Seen {
  bool inView;
  float x, y;
};
Seen Project(const platform::Camera& camera, float aspect, Vec3 p) {
  glm::vec4 c = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(p, 1);
  if (c.w <= 0) return {false, 0, 0};
  bool in = std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && c.z >= -c.w && c.z <= c.w;
  return {in, c.x / c.w, c.y / c.w};
}

TEST(ShippingFigures, TheCatsPawsSitLowInTheCornersOfItsViewAndItsBodyStaysOutOfIt) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(PlayerDetection::instance && PlayerDetection::instance->catAnim);
  GameObject* eye = s.At("Cat/CatCamera");
  ASSERT_TRUE(eye);
  const platform::Camera& camera = *eye->GetComponent<platform::Camera>();
  std::vector<GameObject*> body;
  std::vector<GameObject*> open{s.At("Cat/CatFoot")};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    if (o->GetComponent<platform::MeshRenderer>()) body.push_back(o);
    for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->GetChild(i));
  }
  ASSERT_GT(body.size(), 8u);
  GameObject* paws[] = {s.At("Cat/CatCamera/Paws/LeftPaw/Pad"), s.At("Cat/CatCamera/Paws/RightPaw/Pad")};
  ASSERT_TRUE(paws[0] && paws[1]);

  // At rest the paws sit low; reaching for an item one may rise, but never over the crosshair.
  auto check = [&](const char* moment, bool atRest) {
    for (float pitch : {-70.0f, 0.0f, 70.0f})
      for (float aspect : {16.0f / 9, 4.0f / 3}) {
        SCOPED_TRACE(std::string(moment) + " pitch " + std::to_string(pitch) + " aspect " + std::to_string(aspect));
        eye->transform().SetLocalEulerAngles({pitch, 0, 0});
        for (GameObject* pad : paws) {
          Seen p = Project(camera, aspect, pad->transform().position());
          EXPECT_TRUE(p.inView) << pad->parent()->name();
          if (atRest) EXPECT_LT(p.y, -0.35f) << pad->parent()->name() << " low in the view";
          EXPECT_TRUE(std::abs(p.x) > 0.2f || std::abs(p.y) > 0.2f) << pad->parent()->name() << " over the crosshair";
        }
        for (GameObject* part : body) {
          const auto& t = part->transform();
          for (Vec3 local : SurfacePoints(part->GetComponent<platform::MeshRenderer>()->shape))
            if (Project(camera, aspect, t.TransformPoint(local)).inView) {
              ADD_FAILURE() << part->name() << " of the cat's own body is in its view";
              break;
            }
        }
      }
  };
  platform::Animator& anim = *PlayerDetection::instance->catAnim;
  check("idle", true);
  anim.SetBool("isWalking", true);
  for (int i = 0; i < 5; ++i) {
    s.Seconds(0.1f);
    check("walking", true);
  }
  anim.SetBool("isWalking", false);
  anim.SetTrigger("grab");
  for (int i = 0; i < 4; ++i) {
    s.Seconds(0.15f);
    check("grabbing", false);
  }
}

// A figure's part draws its model in place of its primitive and keeps the primitive's size: the
// model fills the same unit box (a capsule or cylinder twice as tall), with unit normals and
// texture coordinates on the picture, so the cat's skins and Mom's looks lie on it.
TEST(ShippingFigures, EveryFigurePartsModelFillsItsShapesBoxWithNormalsAndPictureCoordinates) {
  scenetest::GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  int parts = 0;
  std::vector<GameObject*> open;
  for (const char* root : {"Cat", "Mom", "LevelLife", "StartCutScene", "StreetFighter"}) open.push_back(s.At(root));
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->GetChild(i));
    auto* r = o->GetComponent<platform::MeshRenderer>();
    if (!r || !(r->mesh.starts_with("models/Cat.gltf#") || r->mesh.starts_with("models/Mom.gltf#") ||
                r->mesh.starts_with("models/Walkers.gltf#") || r->mesh.starts_with("models/Fighter.gltf#")))
      continue;
    SCOPED_TRACE(o->Path() + " " + r->mesh);
    auto mesh = platform::Models::Mesh(CATGAME_ASSETS_DIR, r->mesh);
    ASSERT_TRUE(mesh) << mesh.message();
    ++parts;
    const float tall = r->shape == "capsule" || r->shape == "cylinder" ? 1.0f : 0.5f;
    const Vec3 half{0.5f, tall, 0.5f};
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const auto& v : mesh.value()->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      EXPECT_TRUE(v.uv.x >= -1e-4f && v.uv.x <= 1.0001f && v.uv.y >= -1e-4f && v.uv.y <= 1.0001f);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(hi[k], half[k] * 1.1f) << "axis " << k;
      EXPECT_GE(lo[k], -half[k] * 1.1f) << "axis " << k;
      EXPECT_GE(hi[k] - lo[k], 2 * half[k] * 0.45f) << "axis " << k;
    }
  }
  EXPECT_GT(parts, 100);
}

}  // namespace
