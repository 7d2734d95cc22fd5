#pragma once

#include "platform/core/World.h"

namespace platform {

// Walks its object over the navigation mesh toward a destination, every frame. Writes while the
// agent is disabled (destination, stop flag) are kept and take effect when it is enabled again.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 120;  // degrees per second
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;  // the object's height above the mesh
  bool isStopped = false;
  bool updateRotation = true;

  // False when no mesh lies near the target; the target is still kept for later.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasDestination_; }
  void ResetPath();
  // Along the path from the agent to its destination; 0 without one.
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  // Places the agent (and its object) at a point, keeping its destination.
  void Warp(Vec3 position);

  void OnEnable() override;
  void OnDisable() override;
  static void Register(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavMeshWorld;
  Vec3 destination_{0};
  bool hasDestination_ = false;
  bool destinationSent_ = false;  // the crowd has the current destination
  bool stopSent_ = false;         // the crowd holds the agent still
  bool arrived_ = false;
  int crowdIndex_ = -1;
  Vec3 writtenPosition_{0};  // where our last write put the object
  Vec3 velocity_{0};
};

}  // namespace platform
