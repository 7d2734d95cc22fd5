/*
 * Turns successive pointer positions into look movement by remembering the last point.
 */
#include "platform/ui/LookPad.h"

namespace platform {

void LookPad::Register(TypeBuilder<LookPad>& t) {
  t.Field("sensitivity", &LookPad::sensitivity).Field("onTouched", &LookPad::onTouched);
}
PLATFORM_REGISTER_COMPONENT(LookPad);

void LookPad::Touch() {
  touching_ = true;
  onTouched.Fire(Value(true));
}

// Adds up within a frame: drags of 3 and 4 pixels at sensitivity 2 give 14.
void LookPad::Look(Vec2 delta) { world().input().look += delta * sensitivity; }

void LookPad::OnPointerDown(Vec2 screenPoint) {
  last_ = screenPoint;
  Touch();
}

void LookPad::OnPointerDrag(Vec2 screenPoint) {
  Look(screenPoint - last_);
  last_ = screenPoint;
}

}  // namespace platform
