#pragma once

#include "platform/ui/UiInput.h"

namespace platform {

// The look area: a finger dragged over it adds its movement (pixels, times sensitivity) to
// world.input().look for the frame; onTouched fires when a finger lands on it.
class LookPad : public UiPointerHandler {
 public:
  float sensitivity = 1;
  CallbackList onTouched;

  static void Register(TypeBuilder<LookPad>& t);

  // What a finger does, also used by scripted input.
  void Touch();
  void Look(Vec2 delta);
  void Untouch() { touching_ = false; }
  bool touching() const { return touching_; }

  void OnPointerDown(Vec2 screenPoint) override;
  void OnPointerDrag(Vec2 screenPoint) override;
  void OnPointerUp(Vec2) override { Untouch(); }
  void OnDisable() override { Untouch(); }

 private:
  Vec2 last_{0};
  bool touching_ = false;
};

}  // namespace platform
