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

// The turn about z that an object and its ancestors give a UI element: a point of its upright
// screen rect lands at rotate(angle) * point + offset.
struct UiTurn {
  float angle = 0;  // degrees, counter-clockwise
  Vec2 offset{0};
  bool IsNone() const { return angle == 0 && offset == Vec2(0); }
  Vec2 Apply(Vec2 upright) const;
  Vec2 Undo(Vec2 turned) const;
};

// Where a UI object sits: its rect in its parent's layout units, the map from those units to
// screen pixels that the ancestors' scales make (screen = offset + scale * layout), and the turn
// its own and its ancestors' z rotations put on that upright rect, each about its own pivot.
struct UiPlacement {
  UiRect local;
  Vec2 scale{1};
  Vec2 offset{0};
  UiTurn turn;
  bool underCanvas = false;
  // Upright: the rect before the turn.
  UiRect screen() const;
  // Under the turn: is this screen point inside.
  bool Contains(Vec2 point) const { return screen().Contains(turn.Undo(point)); }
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
