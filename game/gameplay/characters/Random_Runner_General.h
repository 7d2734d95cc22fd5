#pragma once
// An ambient walker: from its first frame it walks from one random point of the mesh to the next,
// without rest and without a leg timer, and takes no notice of what hits it.
#include "platform/core/World.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

class Random_Runner_General : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Random_Runner_General>& t);

  platform::Ref<platform::Animator> animator;  // float "MoveSpeed"
  float walkSpeed = 0;                         // kept with the scene data; the walk is the agent's speed
  float runSpeed = 0;
  platform::Ref<platform::NavMeshAgent> agent;  // its own, taken at the first frame
  platform::Vec3 runawayDestination{0};
  float runawayDistance = 10;
  float lookingSpeed = 5;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void MovingtheObjectRandomly();
};
