#pragma once

#include "platform/core/World.h"

namespace platform {

// Marks static geometry for the navigation mesh: the colliders of this object and of the objects
// below it are walkable ground, or obstacles that agents go around.
class NavMeshSource : public Component {
 public:
  bool walkable = true;
  static void Register(TypeBuilder<NavMeshSource>& t);
};

}  // namespace platform
