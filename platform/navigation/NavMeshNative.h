#pragma once

// The Detour mesh behind a NavMeshWorld, for the benchmark that compares this layer with bare
// Detour. Game code never includes it.

#include "platform/navigation/NavMeshWorld.h"

class dtCrowd;
class dtNavMesh;

namespace platform {

struct NavMeshNative {
  static dtNavMesh* Mesh(const NavMeshWorld& nav);
  static dtCrowd* Crowd(const NavMeshWorld& nav);
};

}  // namespace platform
