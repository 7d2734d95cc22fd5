#pragma once

#include "platform/ui/RectTransform.h"

#include <vector>

namespace platform {

class Canvas;
class Image;
class Text;
class UiPointerHandler;

// One thing for the host to draw: an image or a text of an active object, with its rect in its
// canvas's units.
struct UiDrawItem {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  UiRect rect;    // upright
  UiTurn turn;    // what turns the upright rect on screen
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
};

// Back to front: canvases by sortingOrder (then hierarchy), each depth first, a parent before its
// children, an object's image before its text. Disabled components, inactive objects and canvases
// that are not showing are left out.
std::vector<UiDrawItem> BuildUiDrawList(const World& world);

class UiHitTest {
 public:
  // Any active UI element the pointer can hit under the point (screen pixels of world.input(),
  // mapped onto each canvas by its own size): a raycastTarget image or text, a button or a touch
  // control.
  static bool IsPointerOverUi(const World& world, Vec2 screenPoint);
  // The topmost such element, or nullptr.
  static GameObject* Raycast(const World& world, Vec2 screenPoint);
  // The enabled handler of the topmost element: on it, or on its nearest ancestor with one.
  static UiPointerHandler* FindHandler(const World& world, Vec2 screenPoint);
};

}  // namespace platform
