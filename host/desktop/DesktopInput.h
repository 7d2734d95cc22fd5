#pragma once

#include "platform/core/World.h"

#include <map>
#include <set>
#include <string>
#include <vector>

union SDL_Event;

namespace host {

// Window input onto the world, as a finger on a phone would give it:
// - the mouse and touches are the pointer: presses go to the UI (through UiInput), and a press on
//   no UI element presses the scene object under it (a ray from the main camera);
// - WASD and the arrow keys hold the move joystick, J or Shift the jump button, a drag with the
//   right button (or the left one, started off the UI) works the look pad;
// - every key that goes down reaches world.input().keysDown by its lower-case name ("space").
// Events are taken as they come and applied in the world's input step.
class DesktopInput final : public platform::WorldSystem {
 public:
  explicit DesktopInput(platform::World& world) : world_(world) {}
  // The world's desktop input, added on first use (after the UI input, so the UI has it).
  static DesktopInput& Of(platform::World& world);

  // The window's size in pixels: the world's screen, which each canvas maps onto by its own size.
  void SetWindowSize(platform::Vec2 size);
  // An event of the window; true when it was input this takes.
  bool Handle(const SDL_Event& event);
  // Lets go of everything held (focus lost, an overlay took the pointer).
  void ReleaseAll();

  // A window pixel (origin top left, as SDL gives it) as a screen point, origin bottom left.
  platform::Vec2 ToBottomLeft(platform::Vec2 windowPixel) const {
    return {windowPixel.x, windowSize_.y - windowPixel.y};
  }

  void OnInput(float dt) override;

  // The keyboard's joystick direction now.
  platform::Vec2 KeyDirection() const;

 private:
  void PointerDown(platform::Vec2 windowPixel, int finger);
  void PointerMove(platform::Vec2 windowPixel, int finger);
  void PointerUp(platform::Vec2 windowPixel, int finger);
  void PressScene(platform::Vec2 windowPixel);
  void ApplyMove();
  void ApplyJump();
  void ApplyLook();

  platform::World& world_;
  platform::Vec2 windowSize_{1280, 720};
  std::vector<std::string> keysDown_;      // since the last input step
  std::set<std::string> held_;             // movement and jump keys held
  std::vector<platform::Vec2> scenePresses_;  // window pixels, origin bottom left
  platform::Vec2 keyMove_{0};
  bool jumpWanted_ = false, jumping_ = false;

  // The look drag: the mouse's right button, or its left one started off the UI.
  bool looking_ = false;
  bool lookStarted_ = false;
  platform::Vec2 lookDelta_{0};  // window pixels
  platform::Vec2 lastMouse_{0};
  bool leftUi_ = false;  // the left button is held on the UI

  // Touch fingers by SDL's id: the first is finger 0 (the world's pointer), others above it.
  std::map<long long, int> fingers_;
};

}  // namespace host
