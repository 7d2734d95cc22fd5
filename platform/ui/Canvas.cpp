/*
 * Maps screen points into the units of an object's canvas, found by climbing its parents, with one
 * scale per axis taken from the screen size.
 */
#include "platform/ui/Canvas.h"

namespace platform {

void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.Field("size", &Canvas::size).Field("sortingOrder", &Canvas::sortingOrder).Field("worldCamera", &Canvas::worldCamera);
}
PLATFORM_REGISTER_COMPONENT(Canvas);

CanvasMap Canvas::MapOnto(Vec2 screenSize) const {
  if (screenSize.x <= 0 || screenSize.y <= 0) return {};
  // At least one unit per axis keeps the division finite; a 960x1080 screen over a 1920x1080
  // canvas gives scale (0.5, 1).
  return {screenSize / glm::max(size, Vec2(1))};
}

bool Canvas::Showing() const {
  if (!enabled()) return false;
  // Without a live camera it is a plain screen overlay.
  const Component* camera = worldCamera.get();
  return !camera || camera->isActiveAndEnabled();
}

const Canvas* RootCanvasOf(const GameObject& object) {
  const Canvas* root = nullptr;
  // The climb goes on past the first canvas found, so an outer one replaces an inner one.
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

Vec2 ScreenToCanvas(const World& world, const GameObject& uiObject, Vec2 screenPoint) {
  const Canvas* canvas = RootCanvasOf(uiObject);
  if (!canvas) return screenPoint;
  return canvas->MapOnto(world.input().screenSize).ToCanvas(screenPoint);
}

}  // namespace platform
