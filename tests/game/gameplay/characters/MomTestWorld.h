#pragma once

// Mom on a small floor with a navigation mesh, with the cat and a game controller:
//
//   momtest::MomWorld w(true);   // started: her first leg is under way
//   w.mom->GrannyFollow(false);
//   w.Run(1.1f);
//   EXPECT_TRUE(w.mom->FollowPlayer);

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace momtest {

using platform::GameObject;
using platform::Vec3;

// A 60 x 60 floor (top at y = 0) under Mom, the cat and a game controller. Mom carries her agent,
// an animator whose states show the triggers she sets, three weapons, her effects and the chase
// sound; the controller holds the skill zones she hides while she chases.
class MomWorld {
 public:
  explicit MomWorld(bool started = false) {
    GameObject* level = world.CreateObject("Level");
    level->AddComponent<platform::NavMeshSource>();
    GameObject* floor = world.CreateObject("Floor", level);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<platform::BoxCollider>()->size = {60, 1, 60};
    EXPECT_TRUE(platform::NavMeshWorld::Of(world).Build());

    GameObject* gmObject = world.CreateObject("GameManager");
    gm = gmObject->AddComponent<GameManager>();
    zones = world.CreateObject("EnvVideoPickups");
    gm->EnvVideoPickups = zones;

    catObject = world.CreateObject("Cat");
    catObject->SetTag("Player");
    catObject->transform().SetPosition({20, 0, 0});
    catObject->AddComponent<PlayerDetection>();

    momObject = world.CreateObject("Mom");
    momObject->SetTag("Granny");
    agent = momObject->AddComponent<platform::NavMeshAgent>();
    animator = momObject->AddComponent<platform::Animator>();
    animator->controller = MomController();
    mom = momObject->AddComponent<Granny>();
    mom->animator = animator;
    mom->runawayDistance = 10;
    mom->lookingSpeed = 5;
    for (int i = 0; i < 3; ++i) mom->bats.push_back(Hidden("Bat" + std::to_string(i)));
    mom->HitParticles = Hidden("HitParticles");
    mom->SpecialHit = Hidden("SpecialHit");
    mom->chasingSound = Hidden("ChasingSound");
    gm->granny = mom;

    world.Step(0.1f);  // first frames
    if (started) mom->GrannyMoveStart();
  }

  void Run(float seconds, float frame = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world.Step(frame);
  }

  // Holds her in place (the stop flag, as a hit does) so distances stay exact between frames.
  void Freeze() { agent->isStopped = true; }

  // The cat placed so that Mom measures exactly `d` to it, along +x.
  void PutCatAt(float d) {
    Vec3 m = momObject->transform().position();
    Vec3 c = m;
    c.x = m.x + d;
    for (int i = 0; i < 64 && platform::Distance(m, c) != d; ++i)
      c.x = std::nextafter(c.x, platform::Distance(m, c) < d ? std::numeric_limits<float>::infinity()
                                                             : -std::numeric_limits<float>::infinity());
    ASSERT_EQ(platform::Distance(m, c), d);
    catObject->transform().SetPosition(c);
  }

  // Hit, then past the 1 s wait: she is chasing.
  void StartChase() {
    mom->GrannyFollow(false);
    Run(1.1f);
    ASSERT_TRUE(mom->FollowPlayer);
  }

  int ShownBats() const {
    int shown = 0;
    for (auto& bat : mom->bats) shown += bat->activeSelf() ? 1 : 0;
    return shown;
  }
  float MoveSpeed() { return animator->GetFloat("MoveSpeed"); }

  platform::World world;
  GameManager* gm = nullptr;
  GameObject* zones = nullptr;
  GameObject* catObject = nullptr;
  GameObject* momObject = nullptr;
  platform::NavMeshAgent* agent = nullptr;
  platform::Animator* animator = nullptr;
  Granny* mom = nullptr;

 private:
  GameObject* Hidden(const std::string& name) {
    GameObject* o = world.CreateObject(name, momObject);
    o->SetActive(false);
    return o;
  }

  static std::shared_ptr<platform::AnimatorController> MomController() {
    using platform::AnimatorParameterType;
    auto c = std::make_shared<platform::AnimatorController>("Mom");
    c->AddParameter("MoveSpeed", AnimatorParameterType::Float)
        .AddParameter("Attack", AnimatorParameterType::Trigger)
        .AddParameter("AngryPointingGesture", AnimatorParameterType::Trigger);
    c->AddState("Locomotion").AddState("Attack").AddState("Angry");
    c->AddAnyStateTransition("Attack").conditions = {{"Attack", platform::ConditionMode::If, 0}};
    c->AddAnyStateTransition("Angry").conditions = {{"AngryPointingGesture", platform::ConditionMode::If, 0}};
    return c;
  }
};

}  // namespace momtest
