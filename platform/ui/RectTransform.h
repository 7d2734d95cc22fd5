#pragma once

#include "platform/core/World.h"

namespace platform {

// An axis-aligned rectangle in screen pixels (origin bottom left) or layout units.
struct UiRect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

// Where a UI object sits: its rect in its parent's layout units, and the map from those units to
// screen pixels that the ancestors' scales make (screen = offset + scale * layout).
struct UiPlacement {
  UiRect local;
  Vec2 scale{1};
  Vec2 offset{0};
  bool underCanvas = false;
  UiRect screen() const;
};

// The placement of an object from its canvas down. Objects without a RectTransform take their
// parent's rect; a Canvas is the screen rect of its size.
UiPlacement PlaceUi(const GameObject& object);
// One step down the hierarchy, for walks that already know the parent's placement.
UiPlacement PlaceUiChild(const UiPlacement& parent, const GameObject& child);

// The 2D layout of a UI object inside its parent: anchors (fractions of the parent rect), pivot
// (fraction of the own rect), position of the pivot from the anchors, size beyond the anchors.
// The object's local scale (x, y) scales it and its children about the pivot.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};

  static void Register(TypeBuilder<RectTransform>& t);

  UiRect ScreenRect() const { return PlaceUi(gameObject()).screen(); }
};

}  // namespace platform
