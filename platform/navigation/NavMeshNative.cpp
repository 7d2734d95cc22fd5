/*
 * The pointer is null without a mesh and dies at the next Build.
 */
#include "platform/navigation/NavMeshNative.h"

#include "platform/navigation/NavMeshWorldImpl.h"

namespace platform {

dtNavMesh* NavMeshNative::Mesh(const NavMeshWorld& nav) { return nav.impl_->mesh.get(); }

}  // namespace platform
