#pragma once

#include "platform/core/World.h"

namespace platform {

// A flat box for point tests (a wheel's segments, a tap on a sprite). On a UI object it is centred
// on the object's screen rect and measured in its layout units; elsewhere on the object's x, y
// position, scaled by its lossy scale. Only an enabled one on an active object is hit.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0};

  static void Register(TypeBuilder<BoxCollider2D>& t);

  bool OverlapPoint(Vec2 point) const;
};

// The last enabled collider in hierarchy order that holds the point (the one drawn on top), or nullptr.
BoxCollider2D* OverlapPoint2D(const World& world, Vec2 point);

}  // namespace platform
