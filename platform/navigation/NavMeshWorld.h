#pragma once

#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {

class NavMeshAgent;

struct NavMeshBuildSettings {
  float cellSize = 0.15f;  // grown for large levels, to bound the build
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;  // degrees
  int maxAgents = 64;
};

// The navigation mesh of the level and the crowd of agents on it. The mesh is built on request
// (the scene loader builds it after a load) from the colliders under NavMeshSource markers; agents
// move at the navigation step of the frame.
class NavMeshWorld : public WorldSystem {
 public:
  explicit NavMeshWorld(World& world);
  ~NavMeshWorld() override;
  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  static NavMeshWorld& Of(World& world);

  void SetBuildSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
  const NavMeshBuildSettings& buildSettings() const { return settings_; }
  // Replaces the mesh; agents are put back on the new one. False (logged) when nothing is walkable,
  // in which case there is no mesh.
  bool Build();
  bool IsBuilt() const;
  // The nearest mesh point within `radius` of `position`; `out` is left as it was when there is none.
  bool SamplePosition(Vec3 position, float radius, Vec3& out) const;
  // The corners of the path between two points, both ends included; empty when there is none.
  std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const;

  void OnNavigation(float dt) override;

  // ---- For agents ----
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void SendDestination(NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;

 private:
  friend struct NavMeshNative;
  struct Impl;
  void PlaceInCrowd(NavMeshAgent& agent);
  void PushParams(NavMeshAgent& agent);

  World& world_;
  NavMeshBuildSettings settings_;
  std::vector<Ref<NavMeshAgent>> agents_;  // in the order they were enabled
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
