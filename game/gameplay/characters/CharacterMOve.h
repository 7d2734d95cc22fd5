#pragma once
// A walking character of the level: as the baby, it walks legs to random points of the mesh with
// a 6 s rest after each, and cries out when a thrown item hits it. Its animator may be left out.
#include "platform/core/World.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

class GameManager;

class CharacterMOve : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<CharacterMOve>& t);

  platform::Ref<GameManager> gameManager;      // found by type at the first frame; gives the voice
  platform::Ref<platform::Animator> animator;  // may be absent
  platform::Ref<platform::NavMeshAgent> agent;  // its own, taken at the first frame
  platform::Vec3 runawayDestination{0};
  float runawayDistance = 10;
  float lookingSpeed = 5;
  float time = 0;         // leg timer, seconds
  bool StartMove = true;  // walking; false while it rests

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const platform::Contact& other) override;

  void StayAndMove();
  void AngryReaction();
  void MovingtheObjectRandomly();
};
