#pragma once

#include "platform/ui/RectTransform.h"

namespace platform {

// How a canvas lies on a screen: stretched over the whole of it, so its reference size maps onto
// the screen's size axis by axis. Drawing and the pointer both go through it.
struct CanvasMap {
  Vec2 scale{1};  // screen pixels per canvas unit
  Vec2 ToCanvas(Vec2 screenPoint) const { return screenPoint / scale; }
  Vec2 ToScreen(Vec2 canvasPoint) const { return canvasPoint * scale; }
  UiRect ToScreen(const UiRect& canvasRect) const { return {ToScreen(canvasRect.min), ToScreen(canvasRect.max)}; }
};

// The root of a UI tree: a screen of `size` units (its reference size), origin bottom left. The
// host draws canvases in sortingOrder (then hierarchy) order, each mapped onto the window by its
// own size. With a camera set, the canvas is that camera's screen: it is drawn and meets the
// pointer only while that camera is on (a camera that is gone leaves a plain overlay).
class Canvas : public Component {
 public:
  Vec2 size{1920, 1080};
  int sortingOrder = 0;
  Ref<Component> worldCamera;

  static void Register(TypeBuilder<Canvas>& t);

  // Onto a screen of that many pixels; a zero screen (no window) leaves points in canvas units.
  CanvasMap MapOnto(Vec2 screenSize) const;
  // Enabled, and its camera (when it has one) active and enabled.
  bool Showing() const;
};

// The canvas a UI object is drawn on: its outermost enclosing canvas, or nullptr.
const Canvas* RootCanvasOf(const GameObject& object);
// A point of the world's screen (world.input()) in the units of the canvas the object is drawn on.
Vec2 ScreenToCanvas(const World& world, const GameObject& uiObject, Vec2 screenPoint);

}  // namespace platform
