#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace platform {

// The move stick: a finger pressed in its rect and dragged gives a direction, -1..1 per axis (its
// length at most 1, full at `handleRange` times the rect's half size from the centre), written to
// world.input().move. onWalk fires true when the direction leaves zero and false when it returns
// (or the finger lifts); onMove fires with the direction each time it changes.
class Joystick : public UiPointerHandler {
 public:
  float handleRange = 1;
  float deadZone = 0;  // shorter directions count as none
  Ref<GameObject> handle;  // the knob, moved with the finger when set
  CallbackList onWalk;
  CallbackList onMove;

  static void Register(TypeBuilder<Joystick>& t);

  // What a finger does, also used by scripted input.
  void SetDirection(Vec2 direction);
  void Release() { SetDirection(Vec2(0)); }

  Vec2 direction() const { return direction_; }
  bool walking() const { return walking_; }

  void OnPointerDown(Vec2 screenPoint) override { OnPointerDrag(screenPoint); }
  void OnPointerDrag(Vec2 screenPoint) override;
  void OnPointerUp(Vec2) override { Release(); }
  void OnDisable() override { Release(); }

 private:
  // Full deflection, in pixels, for the stick's screen rect.
  float Radius(const UiRect& screenRect) const;
  Vec2 direction_{0};
  bool walking_ = false;
};

}  // namespace platform
