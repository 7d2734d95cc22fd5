/*
 * Lends out raw Detour pointers that NavMeshWorld's private Impl keeps owning and frees.
 */
#include "platform/navigation/NavMeshNative.h"

#include "platform/navigation/NavMeshWorldImpl.h"

namespace platform {

dtNavMesh* NavMeshNative::Mesh(const NavMeshWorld& nav) { return nav.impl_->mesh.get(); }

// Null while the Impl holds no crowd.
dtCrowd* NavMeshNative::Crowd(const NavMeshWorld& nav) { return nav.impl_->crowd.get(); }

}  // namespace platform
