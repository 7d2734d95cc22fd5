#pragma once

#include "platform/core/World.h"

namespace platform {

// The outline around an object, switched with the component's enabled flag.
class Outline : public Component {
 public:
  Color color{1, 1, 1, 1};
  float width = 2;  // pixels

  static void Register(TypeBuilder<Outline>& t);
};

}  // namespace platform
