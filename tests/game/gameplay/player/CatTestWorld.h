#pragma once

// A small room for the cat's tests: an in-memory preference store, the item layers, a game
// controller (menu half, so it starts nothing) with the item label, the bottle message, the cooler
// effects and the skill zones, and the cat: its controller with every button and hint hand, a
// trigger for pick-ups, a kinematic body, the hand anchor and a camera at eye height looking
// along +z. Items and walls are added per test. Frames are 0.02 s, so each frame is one physics
// step.
//
//   cattest::CatTestWorld w;
//   auto* cup = w.AddItem("Cup", {0, 1, 4});
//   w.Frames(1);
//   w.AimAt({0, 1, 4});

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/player/SetOutline.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/device/Preferences.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace cattest {

inline constexpr float kFrame = 0.02f;
inline constexpr platform::Vec3 kEye{0, 1, 0};

class CatTestWorld {
 public:
  platform::World world;
  platform::Preferences* prefs = nullptr;
  GameManager* gm = nullptr;
  platform::GameObject* cat = nullptr;
  platform::GameObject* camera = nullptr;
  PlayerDetection* pd = nullptr;
  platform::Text* label = nullptr;
  platform::Animator* catAnim = nullptr;
  int groundedLayer = 6;
  int itemLayer = 7;

  explicit CatTestWorld(bool startFrame = true) {
    Item::ItemPicked = false;
    prefs = &world.AddSystem<platform::Preferences>("");
    world.layers().SetName(groundedLayer, "GroundedItem");
    world.layers().SetName(itemLayer, "Item");
    {
      platform::World::Construction build(world);
      auto* gmObject = world.CreateObject("GameManager");
      gm = gmObject->AddComponent<GameManager>();
      gm->isgamePlay = false;
      gm->TotalTargets = 100;  // far off, so counting never completes a quest here
      auto* labelObject = world.CreateObject("ObjInfo");
      labelObject->SetActive(false);
      label = labelObject->AddComponent<platform::Text>();
      gm->ObjInfo = label;
      gm->BottleHitMessage = Hidden("BottleHitMessage");
      gm->CoolerWater1 = Hidden("CoolerWater1");
      gm->CoolerWater2 = Hidden("CoolerWater2");
      gm->EnvVideoPickups = world.CreateObject("EnvVideoPickups");

      cat = world.CreateObject("Cat");
      auto* trigger = cat->AddComponent<platform::SphereCollider>();
      trigger->isTrigger = true;
      trigger->radius = 0.3f;
      cat->AddComponent<platform::Rigidbody>()->isKinematic = true;
      pd = cat->AddComponent<PlayerDetection>();
      pd->detectRange = 10;
      camera = world.CreateObject("Camera", cat);
      camera->SetTag("MainCamera");
      camera->transform().SetLocalPosition(kEye);
      camera->AddComponent<platform::Camera>();
      auto* hand = world.CreateObject("ItemPikPos", camera);
      hand->transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
      pd->ItemPikPos = hand;
      pd->ItemPikBtn = Hidden("ItemPikBtn");
      pd->SpecialPikBtn = Hidden("SpecialPikBtn");
      pd->ItemThrowBtn = Hidden("ItemThrowBtn");
      pd->Attack_Hand = Hidden("Attack_Hand");
      pd->Grab_Hand = Hidden("Grab_Hand");
      pd->Punch_Hand = Hidden("Punch_Hand");
      pd->gun_Hand = Hidden("gun_Hand");
      pd->CatFoot = world.CreateObject("CatFoot", cat);
      pd->CatBody = Hidden("CatBody");
      pd->Fire_gun = Hidden("Fire_gun");
      pd->GunBtn = Hidden("GunBtn");
      pd->punch = Hidden("punch");
      pd->PunchBtn = Hidden("PunchBtn");
      pd->spawnPoint = world.CreateObject("spawnPoint", camera);
      pd->yellowBall = Hidden("yellowBall");
      pd->greenBall = Hidden("greenBall");
      pd->blueBall = Hidden("blueBall");
      pd->Crosshair = world.CreateObject("Crosshair")->AddComponent<platform::Image>();

      auto controller = std::make_shared<platform::AnimatorController>("Cat");
      controller->AddParameter("grab", platform::AnimatorParameterType::Trigger)
          .AddParameter("push", platform::AnimatorParameterType::Trigger)
          .AddParameter("isWalking", platform::AnimatorParameterType::Bool)
          .AddParameter("isJumping", platform::AnimatorParameterType::Bool)
          .AddState("Idle");
      catAnim = cat->AddComponent<platform::Animator>();
      catAnim->controller = controller;
      pd->catAnim = catAnim;
    }
    if (startFrame) Frames(1);
  }

  platform::GameObject* Hidden(const std::string& name) {
    auto* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
  }

  // A resting item: a box with a body, its intact model as first child and, when asked, its pieces.
  Item* AddItem(const std::string& name, platform::Vec3 at, bool withPieces = false, const std::string& tag = "Item") {
    platform::World::Construction build(world);
    auto* o = world.CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    o->AddComponent<platform::BoxCollider>()->size = platform::Vec3(0.4f);
    o->AddComponent<platform::Rigidbody>();
    world.CreateObject("Model", o);
    auto* outlined = o->AddComponent<platform::Outline>();
    outlined->SetEnabled(false);
    o->AddComponent<SetOutline>()->outlineSet = outlined;
    auto* item = o->AddComponent<Item>();
    item->t = 0.1f;
    item->ItemInfo = name + " label";
    if (withPieces) {
      auto* pieces = world.CreateObject("Pieces", o);
      pieces->SetActive(false);
      item->ItemPieces = pieces;
    }
    return item;
  }

  platform::GameObject* AddWall(const std::string& name, platform::Vec3 at, platform::Vec3 size,
                                const std::string& tag = "Untagged") {
    auto* o = world.CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    o->AddComponent<platform::BoxCollider>()->size = size;
    return o;
  }

  // Turns the camera (the cat stays put) so its forward points at `point`.
  void AimAt(platform::Vec3 point) {
    const platform::Vec3 eye = camera->transform().position();
    platform::Vec3 d = point - eye;
    const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / 3.14159265f;
    camera->transform().SetEulerAngles({pitch, yaw, 0});
  }
  // Looks up into the empty sky.
  void AimAtNothing() { camera->transform().SetEulerAngles({-89, 0, 0}); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  int Pref(const char* key) const { return prefs->GetInt(key); }
  bool Shown(const platform::Ref<platform::GameObject>& o) const { return o && o->activeSelf(); }
  platform::Color Crosshair() const { return pd->Crosshair->color; }
};

// Mom as the aim and the items see her: a collider tagged "Granny" with her component, her
// hit effect and an animator that shows her angry gesture as a state.
struct Mom {
  platform::GameObject* object = nullptr;
  Granny* granny = nullptr;
  platform::Animator* anim = nullptr;
  platform::GameObject* hitFx = nullptr;

  Mom(CatTestWorld& w, platform::Vec3 at) {
    platform::World::Construction build(w.world);
    object = w.AddWall("Mom", at, {0.6f, 2, 0.6f}, "Granny");
    granny = object->AddComponent<Granny>();
    auto controller = std::make_shared<platform::AnimatorController>("Mom");
    controller->AddParameter("MoveSpeed", platform::AnimatorParameterType::Float)
        .AddParameter("Attack", platform::AnimatorParameterType::Trigger)
        .AddParameter("AngryPointingGesture", platform::AnimatorParameterType::Trigger)
        .AddState("Idle")
        .AddState("Angry");
    controller->AddTransition("Idle", "Angry").conditions.push_back(
        {"AngryPointingGesture", platform::ConditionMode::If, 0});
    anim = object->AddComponent<platform::Animator>();
    anim->controller = controller;
    granny->animator = anim;
    hitFx = w.Hidden("HitParticles");
    granny->HitParticles = hitFx;
  }
  bool Angry() const { return anim->currentStateName() == "Angry"; }
};

}  // namespace cattest
