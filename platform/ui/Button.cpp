/*
 * Registers a clickable component that acts when the pointer goes down, not when it lifts, through
 * the same checks as Click.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Register(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Op<&Button::Click>("Click");
}
PLATFORM_REGISTER_COMPONENT(Button);

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Fire();
}

void Button::OnPointerDown(Vec2) { Click(); }

}  // namespace platform
