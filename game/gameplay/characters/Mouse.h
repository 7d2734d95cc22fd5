#pragma once
// A toy mouse of the mouse house: runs out of the house when a game starts, scurries in legs to
// random points of the navigation mesh, and goes back home when the game is over.
#include "platform/core/Tween.h"
#include "platform/core/World.h"

namespace platform {
class NavMeshAgent;
}  // namespace platform

class Mouse : public platform::Component {
 public:
  static constexpr float kOutZ = 6.16f;
  static constexpr float kRunOutSeconds = 0.5f;
  static constexpr float kHomeSeconds = 0.5f;
  static constexpr float kRestSeconds = 0.1f;
  static constexpr float kArrivalDistance = 2;
  static constexpr float kLegTimeout = 35;

  static void Register(platform::TypeBuilder<Mouse>& t);

  platform::Vec3 startPos{0};
  platform::Ref<platform::NavMeshAgent> agent;
  platform::Vec3 runawayDestination{0};
  float runawayDistance = 5;
  float lookingSpeed = 5;
  float time = 0;
  bool isMove = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void MouseMoveStart();
  void ResetMouse();
  void StayAndMove();
  void MovingtheObjectRandomly();

 private:
  platform::TweenId runOut_ = 0;
};
