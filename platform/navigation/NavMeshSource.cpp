/*
 * Registers the marker's one field, which NavMeshWorld::Build reads for each collider.
 */
#include "platform/navigation/NavMeshSource.h"

namespace platform {

void NavMeshSource::Register(TypeBuilder<NavMeshSource>& t) { t.Field("walkable", &NavMeshSource::walkable); }
PLATFORM_REGISTER_COMPONENT(NavMeshSource);

}  // namespace platform
