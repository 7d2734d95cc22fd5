#pragma once

#include "platform/core/World.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

struct RaycastHit {
  Ref<GameObject> gameObject;  // the collider's own object
  Ref<Component> collider;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

// Owns the simulation. Each fixed step (after the fixed-update callbacks): colliders and bodies take
// their objects' placements (moves by transform are swept), the simulation steps, simulated bodies
// write their transforms, then the contact callbacks go out, ordered by collider id. A character
// mover is not simulated, yet it touches like a body: what it says it touches (CharacterMover::
// Touches) becomes a contact of the pair, to both sides, alongside the simulation's own.
class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, added on first use.
  static PhysicsWorld& Of(World& world);

  static constexpr uint32_t kAllLayers = 0xffffffffu;

  void SetGravity(Vec3 gravity);
  Vec3 gravity() const { return gravity_; }
  // Layers 0..31; a pair that does not collide gets neither contacts nor a push.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // The layers that `layer` collides with, as a mask.
  uint32_t LayerMask(int layer) const;

  // The nearest non-trigger collider along the ray whose layer is in the mask; the ignore-ray-cast
  // layer is never hit. Colliders are where the last fixed step put them (new ones where they are).
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit);
  // The same, passing through the colliders of `ignore` and everything below it.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, const GameObject* ignore,
               RaycastHit& hit);
  // A press from a pointer ray: the object the ray hits gets its press callbacks.
  bool PressAt(Vec3 origin, Vec3 direction);

  // Sweeps a capsule (segment `bottom`..`top`, radius) along a direction; colliders of `ignore`
  // and triggers are passed through. For movers.
  bool CapsuleCast(Vec3 bottom, Vec3 top, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                   const GameObject* ignore, RaycastHit& hit);
  // How far to push the capsule to leave the solids it overlaps; false when it overlaps none.
  bool CapsulePenetration(Vec3 bottom, Vec3 top, float radius, uint32_t layerMask, const GameObject* ignore,
                          Vec3& push);
  // Every solid within `margin` of the capsule's surface, overlaps included, once per collider: its
  // nearest point and the normal from it toward the capsule. Triggers and the colliders of `ignore`
  // and below it are passed through. Appends to `hits`.
  void CapsuleTouches(Vec3 bottom, Vec3 top, float radius, float margin, uint32_t layerMask, const GameObject* ignore,
                      std::vector<RaycastHit>& hits);

  void OnFixedStep(float fixedDt) override;

  // ---- For colliders and rigid bodies ----
  // The object's colliders or rigid body changed; its bodies are rebuilt before the next query or step.
  void MarkDirty(GameObject& object);
  // The same for the object and everything below it (a rigid body claims its subtree's colliders).
  void MarkTreeDirty(GameObject& object);
  uint64_t NextColliderId() { return ++lastColliderId_; }

 private:
  struct Impl;
  World& world_;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks_;  // bit b of [a]: layers a and b collide
  uint64_t lastColliderId_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
