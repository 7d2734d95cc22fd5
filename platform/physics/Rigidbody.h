#pragma once

#include "platform/core/World.h"

namespace platform {

// Flags; the values are those scene data uses.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class CollisionDetectionMode : int { Discrete = 0, Continuous = 1 };

// A body the physics step moves, made of the colliders on its own object. Kinematic bodies, and
// bodies with every constraint frozen, follow their transform instead (swept, so they still meet
// what lies in the way).
class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
  // Kept for the data; the transform always shows the last fixed step's placement.
  bool interpolation = false;

  // As of the last fixed step.
  Vec3 velocity() const { return velocity_; }
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
  // Taken by the next fixed step.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Pushes away from `centre`, falling off linearly to nothing at `radius` (0: no fall-off);
  // `upwardsModifier` lowers the centre for the direction, lifting the body.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Follows its transform rather than being simulated.
  bool FollowsTransform() const {
    return isKinematic || HasAll(constraints, RigidbodyConstraints::FreezeAll);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Register(TypeBuilder<Rigidbody>& t);

  // ---- For the physics step ----
  // Hands over what AddForce gathered since the last step, and clears it.
  void TakePending(Vec3& force, Vec3& velocityChange);
  void StoreStepVelocities(Vec3 linear, Vec3 angular) {
    velocity_ = linear;
    angularVelocity_ = angular;
  }

 private:
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 pendingForce_{0};          // newtons until the next step
  Vec3 pendingVelocityChange_{0};  // applied at once at the next step
};

}  // namespace platform
