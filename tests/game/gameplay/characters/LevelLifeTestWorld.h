/*
 * Builds a small level in code and lets a test drive it by hand, frame by frame. The constructor
 * lays the floor, builds the navigation mesh, wires the controller to its panels, bar and cat, and
 * then runs one frame, so a test begins with everything started. After that, time passes through
 * Run or a direct step of the world, and Enter and Exit deliver contacts without moving bodies.
 * The world owns the objects; the pointers beside it are borrowed and go stale once a test
 * destroys what they refer to.
 */
#pragma once

// A 60 x 60 floor with a navigation mesh, a game controller (its hit flash, health bar and fail
// panel), the device for vibrations, an in-memory store, and the cat (tagged "Player") with its
// controller and the bat in its paw:
//
//   lifetest::LevelWorld w;
//   auto* enemy = w.Enemy({5, 0, 0});
//   w.Run(1.0f);

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace lifetest {

using platform::GameObject;
using platform::Vec3;

inline constexpr float kFrame = 0.02f;

class LevelWorld {
 public:
  LevelWorld() {
    prefs = &world.AddSystem<platform::Preferences>("");
    device = &world.AddSystem<platform::Device>();
    GameObject* level = world.CreateObject("Level");
    level->AddComponent<platform::NavMeshSource>();
    GameObject* floor = world.CreateObject("Floor", level);
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height at which the
    // cat is placed. The floor must exist before Build, which makes the mesh from what is there.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<platform::BoxCollider>()->size = {60, 1, 60};
    EXPECT_TRUE(platform::NavMeshWorld::Of(world).Build());

    {
      // The scope closes before the first step below, so the controller's references are all set
      // by the time a frame runs.
      platform::World::Construction build(world);
      gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
      gm->isgamePlay = false;  // its menu half starts nothing of its own
      hitPanel = Hidden("HitPanel");
      failPanel = Hidden("FailPanel");
      gm->HitPanel = hitPanel;
      gm->FailPanel = failPanel;
      healthBar = world.CreateObject("PlayerHealth")->AddComponent<platform::Image>();
      gm->PlayerHealth = healthBar;

      cat = world.CreateObject("Cat");
      cat->SetTag("Player");
      cat->transform().SetPosition({20, 0, 20});
      pd = cat->AddComponent<PlayerDetection>();
      bat = world.CreateObject("Baseball", cat);
      bat->SetTag("Stick");
      pd->Baseball = bat;
      gm->Player = cat;
    }
    world.Step(kFrame);
  }

  void Run(float seconds, float frame = kFrame) {
    // Rounds to the nearest whole number of frames, so 2.04 s at 0.02 gives 102 even if the
    // division lands slightly below. A time under half a frame runs none.
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) world.Step(frame);
  }

  GameObject* Hidden(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }

  // An animator whose controller knows these bools (no states beyond a default one).
  platform::Animator* BoolAnimator(GameObject* on, std::initializer_list<const char*> bools) {
    auto c = std::make_shared<platform::AnimatorController>(on->name());
    for (const char* b : bools) c->AddParameter(b, platform::AnimatorParameterType::Bool);
    c->AddState("Idle");
    auto* a = on->AddComponent<platform::Animator>();
    a->controller = c;
    return a;
  }

  void Send(GameObject* receiver, platform::World::ContactEvent e, GameObject* other) {
    // Only the other object is filled in, and only the receiver is told; the other side gets no
    // event of its own.
    platform::Contact c;
    c.gameObject = other;
    world.SendContact(*receiver, e, c);
  }
  void Enter(GameObject* receiver, GameObject* other) { Send(receiver, platform::World::ContactEvent::TriggerEnter, other); }
  void Exit(GameObject* receiver, GameObject* other) { Send(receiver, platform::World::ContactEvent::TriggerExit, other); }

  platform::World world;
  platform::Preferences* prefs = nullptr;
  platform::Device* device = nullptr;
  GameManager* gm = nullptr;
  GameObject* hitPanel = nullptr;
  GameObject* failPanel = nullptr;
  platform::Image* healthBar = nullptr;
  GameObject* cat = nullptr;
  PlayerDetection* pd = nullptr;
  GameObject* bat = nullptr;
};

}  // namespace lifetest
