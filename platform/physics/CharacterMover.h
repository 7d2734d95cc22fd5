#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// An upright capsule moved by calls rather than by the simulation: it slides along what it meets,
// climbs steps up to `stepOffset`, falls under its own gravity and never passes through solids.
// It is a collider too, so triggers and bodies meet it.
class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees; steeper ground is a wall
  float skinWidth = 0.02f;
  float gravity = 20;  // downward acceleration, units per second squared
  bool useGravity = true;

  // Moves by `worldDelta` this call, as far as the world lets it.
  void Move(Vec3 worldDelta);
  // Starts a jump: the upward speed that gravity then eats.
  void Jump(float upwardSpeed);
  bool isGrounded() const { return grounded_; }
  float verticalSpeed() const { return verticalSpeed_; }

  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  // Gravity: the fall of this frame.
  void Update() override;
  static void Register(TypeBuilder<CharacterMover>& t);

 private:
  Vec3 Slide(Vec3 position, Vec3 move, bool horizontal);
  Vec3 Walk(Vec3 position, Vec3 horizontal, float lift, float fall, float snap, float highestSupport, bool& grounded);
  bool Cast(Vec3 position, Vec3 direction, float distance, struct RaycastHit& hit);
  Vec3 Depenetrate(Vec3 position);
  bool Walkable(Vec3 normal) const;
  bool StandsOn(const RaycastHit& hit, Vec3 position, float highestSupport);

  bool grounded_ = false;
  float verticalSpeed_ = 0;
};

}  // namespace platform
