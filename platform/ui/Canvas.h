#pragma once

#include "platform/core/World.h"

namespace platform {

// The root of a UI tree: a screen of `size` pixels, origin bottom left. The host draws canvases
// in sortingOrder (then hierarchy) order and maps its window onto that size.
class Canvas : public Component {
 public:
  Vec2 size{1920, 1080};
  int sortingOrder = 0;

  static void Register(TypeBuilder<Canvas>& t);
};

}  // namespace platform
