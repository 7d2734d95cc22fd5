/*
 * Registers the jump button and turns presses into input state, with pressed_ making a repeated
 * Press do nothing.
 */
#include "platform/ui/JumpButton.h"

namespace platform {

void JumpButton::Register(TypeBuilder<JumpButton>& t) { t.Field("onJump", &JumpButton::onJump); }
PLATFORM_REGISTER_COMPONENT(JumpButton);

void JumpButton::Press() {
  if (pressed_) return;
  pressed_ = true;
  InputState& in = world().input();
  in.jump = true;
  in.jumpPressed = true;
  onJump.Fire(Value(true));
}

void JumpButton::Release() {
  // OnDisable also ends up here; without this test, disabling an idle button would report a
  // release.
  if (!pressed_) return;
  pressed_ = false;
  InputState& in = world().input();
  in.jump = false;
  in.jumpReleased = true;
  onJump.Fire(Value(false));
}

}  // namespace platform
