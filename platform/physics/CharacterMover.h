#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace platform {

// An upright capsule moved by calls rather than by the simulation: it slides along what it meets,
// climbs steps up to `stepOffset`, falls under its own gravity and never passes through solids.
// It is a collider too, so triggers and bodies meet it, and it touches like a body: the physics
// reports collision contacts with what it touches to both sides (see Touches), and a dynamic body
// in its way is shoved along at its walking speed, so walking on keeps pushing it.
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
  // Its walk of the last frame and its vertical speed: what its contacts report as its velocity.
  Vec3 velocity() const;

  // What it touches at this fixed step: what its moves met since the frame before this one began,
  // what lies ahead within a step of its walk, and the solids within its skin (plus a little slack).
  void Touches(std::vector<RaycastHit>& out);
  // The capsule's segment with the object at `position`.
  void Segment(Vec3 position, Vec3& bottom, Vec3& top) const;

  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  // Gravity: the fall of this frame.
  void Update() override;
  // The walk of the last frame goes on through this step: what lies ahead is touched and shoved.
  void FixedUpdate() override;
  static void Register(TypeBuilder<CharacterMover>& t);

 private:
  Vec3 Slide(Vec3 position, Vec3 move, bool horizontal, std::vector<RaycastHit>& met);
  Vec3 Walk(Vec3 position, Vec3 horizontal, float lift, float fall, float snap, float highestSupport, bool& grounded,
            std::vector<RaycastHit>& met);
  bool Cast(Vec3 position, Vec3 direction, float distance, RaycastHit& hit);
  void Remember(const std::vector<RaycastHit>& met);
  void Shove(const RaycastHit& hit, Vec3 velocity);
  Vec3 Depenetrate(Vec3 position);
  bool Walkable(Vec3 normal) const;
  bool StandsOn(const RaycastHit& hit, Vec3 position, float highestSupport);

  bool grounded_ = false;
  float verticalSpeed_ = 0;
  // What the moves of frame `movedFrame_` met, one hit a collider.
  std::vector<RaycastHit> met_;
  std::vector<RaycastHit> attempt_;  // scratch for one try of a walk
  uint64_t movedFrame_ = 0;
  // The horizontal walk of frame `walkFrame_`, over `walkSeconds_`.
  Vec3 walked_{0};
  float walkSeconds_ = 0;
  double walkTime_ = 0;
  uint64_t walkFrame_ = 0;
  // What lay ahead at the fixed step of `aheadTime_`.
  std::vector<RaycastHit> ahead_;
  double aheadTime_ = -1;
};

}  // namespace platform
