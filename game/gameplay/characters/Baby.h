#pragma once
// The small child of the level: walks a leg to a random point of the mesh, rests 6 s, walks on,
// and cries out angrily when a thrown item hits it.
#include "platform/core/World.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

class PlayerDetection;
class GameManager;

class Baby : public platform::Component {
 public:
  // The first live one.
  static inline platform::Ref<Baby> instance;

  static void Register(platform::TypeBuilder<Baby>& t);

  platform::Ref<PlayerDetection> player;   // found by type at the first frame
  platform::Ref<GameManager> gameManager;  // found by type at the first frame; gives the voice
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::NavMeshAgent> agent;  // its own, taken at the first frame
  platform::Vec3 runawayDestination{0};
  float runawayDistance = 10;  // wander radius, also the sampling radius
  float lookingSpeed = 5;      // rate of the turn step
  float time = 0;              // leg timer, seconds
  bool StartMove = true;       // walking; false while it rests

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const platform::Contact& other) override;

  void StayAndMove();
  void AngryReaction();
  void MovingtheObjectRandomly();
};
