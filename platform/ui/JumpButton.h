#pragma once

#include "platform/ui/UiInput.h"

namespace platform {

// Held while a finger is on it: world.input().jump, with jumpPressed and jumpReleased in the frames
// it goes down and up; onJump fires true on the press and false on the release.
class JumpButton : public UiPointerHandler {
 public:
  CallbackList onJump;

  static void Register(TypeBuilder<JumpButton>& t);

  // What a finger does, also used by scripted input.
  void Press();
  void Release();
  bool pressed() const { return pressed_; }

  void OnPointerDown(Vec2) override { Press(); }
  void OnPointerUp(Vec2) override { Release(); }
  void OnDisable() override { Release(); }

 private:
  bool pressed_ = false;
};

}  // namespace platform
