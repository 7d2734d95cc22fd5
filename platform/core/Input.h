#pragma once

#include "platform/core/Math.h"

#include <set>
#include <string>

namespace platform {

// What the player is doing this frame, in one place: the touch controls and the host (keyboard,
// mouse, scripted input) write it during the input step; movers and components read it.
struct InputState {
  Vec2 move{0};       // joystick, -1..1 per axis (x right, y forward)
  Vec2 look{0};       // look-pad delta this frame, in pixels
  bool jump = false;  // jump held
  bool jumpPressed = false;   // went down this frame
  bool jumpReleased = false;  // went up this frame
  Vec2 pointer{0};            // pointer position in screen pixels, origin bottom left
  // The screen the pointer moves on, in pixels; the window host sets it. Left at zero (headless
  // runs, tests), points are taken in the units of whichever canvas they meet.
  Vec2 screenSize{0};
  bool pointerDown = false;   // held
  bool pointerPressed = false;   // went down this frame
  bool pointerReleased = false;  // went up this frame
  std::set<std::string> keysDown;  // keys that went down this frame ("space", "escape", ...)

  bool GetKeyDown(const std::string& key) const { return keysDown.count(key) > 0; }
  // Clears the went-down/went-up parts; the input step calls it before writing the new frame.
  void BeginFrame() {
    look = Vec2(0);
    jumpPressed = jumpReleased = false;
    pointerPressed = pointerReleased = false;
    keysDown.clear();
  }
};

}  // namespace platform
