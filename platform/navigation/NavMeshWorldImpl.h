#pragma once

// Private to platform/navigation: the Detour objects behind NavMeshWorld.

#include "platform/navigation/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

namespace platform {

namespace navdetail {

constexpr int kMaxPathPolys = 256;
constexpr unsigned short kWalkFlag = 1;

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

inline Vec3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace navdetail

struct NavMeshWorld::Impl {
  navdetail::Owned<dtNavMesh, dtFreeNavMesh> mesh;
  navdetail::Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
  navdetail::Owned<dtCrowd, dtFreeCrowd> crowd;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> active;  // the navigation step's agents, kept to spare a per-frame allocation

  Impl() {
    filter.setIncludeFlags(navdetail::kWalkFlag);
    filter.setExcludeFlags(0);
  }

  bool Nearest(Vec3 p, const float* extents, dtPolyRef& ref, Vec3& nearest) const;
  // Corners of the path from (startRef, start) to (endRef, end), both ends included.
  std::vector<Vec3> Corners(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const;
};

}  // namespace platform
