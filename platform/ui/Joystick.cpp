/*
 * Turns a pointer position into a direction and passes it to the input state, the knob and the
 * callbacks, in that order.
 */
#include "platform/ui/Joystick.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

void Joystick::Register(TypeBuilder<Joystick>& t) {
  t.Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("handle", &Joystick::handle)
      .Field("onWalk", &Joystick::onWalk)
      .Field("onMove", &Joystick::onMove);
}
PLATFORM_REGISTER_COMPONENT(Joystick);

// The shorter side sets the reach: a 200 by 100 rect with handleRange 1 gives 50. The lower bound
// keeps OnPointerDrag from dividing by zero.
float Joystick::Radius(const UiRect& screenRect) const {
  float half = 0.5f * std::min(screenRect.size().x, screenRect.size().y);
  return std::max(1e-3f, half * handleRange);
}

void Joystick::OnPointerDrag(Vec2 screenPoint) {
  UiRect rect = PlaceUi(gameObject()).screen();
  SetDirection((screenPoint - rect.center()) / Radius(rect));
}

void Joystick::SetDirection(Vec2 d) {
  float length = glm::length(d);
  if (length > 1) d /= length;
  if (length <= deadZone || length < 1e-6f) d = Vec2(0);

  world().input().move = d;
  const bool changed = d != direction_;
  direction_ = d;
  if (GameObject* knob = handle.get()) {
    if (auto* rt = knob->GetComponent<RectTransform>()) {
      // The knob sits in this rect's layout units; undo the screen scale.
      UiPlacement p = PlaceUi(gameObject());
      rt->anchoredPosition = d * Radius(p.screen()) / glm::max(glm::abs(p.scale), Vec2(1e-6f));
    }
  }
  const bool nowWalking = d != Vec2(0);
  // A listener may destroy this component, so the life token is taken before the first callback
  // and checked before the second.
  auto life = Life();
  if (nowWalking != walking_) {
    walking_ = nowWalking;
    onWalk.Fire(Value(nowWalking));
    if (!life->alive) return;
  }
  if (changed) onMove.Fire(Value(d));
}

}  // namespace platform
