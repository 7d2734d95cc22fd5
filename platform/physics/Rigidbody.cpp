/*
 * Gathers pushes between fixed steps into two sums, one of forces and one of velocity changes,
 * which TakePending hands to the physics step. Enabling, disabling or destroying the body marks
 * its object's tree dirty in the physics world.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Converts by mass so that two sums cover four modes. With mass 2, an Impulse of 10 adds 5 to the
// velocity change; a mass of zero or less adds nothing, which avoids the division.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: pendingVelocityChange_ += mass > 0 ? force / mass : Vec3(0); break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  Vec3 position = transform().position();
  Vec3 from = centre - Vec3(0, upwardsModifier, 0);
  // Reach and fall-off use the real centre, not the lowered one: at distance 4 of radius 10 the
  // factor is 0.6.
  float distance = Distance(position, centre);
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1 - distance / radius : 1;
  Vec3 direction = Normalized(position - from);
  if (SqrMagnitude(direction) == 0) direction = kUp;  // at the centre: straight up
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::TakePending(Vec3& force, Vec3& velocityChange) {
  force = pendingForce_;
  velocityChange = pendingVelocityChange_;
  pendingForce_ = pendingVelocityChange_ = Vec3(0);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).MarkTreeDirty(gameObject()); }

void Rigidbody::OnDisable() {
  // Get may give null here, and then there is nothing to mark.
  if (auto* physics = world().Get<PhysicsWorld>()) physics->MarkTreeDirty(gameObject());
}

void Rigidbody::OnDestroy() {
  if (auto* physics = world().Get<PhysicsWorld>()) physics->MarkTreeDirty(gameObject());
}

void Rigidbody::Register(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("collisionDetection", &Rigidbody::collisionDetection)
      .Field("interpolation", &Rigidbody::interpolation);
}
PLATFORM_REGISTER_COMPONENT(Rigidbody);

}  // namespace platform
