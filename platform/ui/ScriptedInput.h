#pragma once

#include "platform/core/World.h"

#include <deque>
#include <string>

namespace platform {

// Plays a script of input during the input step, for the headless host and tests. Steps run one
// after another on the unscaled clock. Move, look and jump go through the touch controls present
// in the scene, so their events fire as a finger would make them; without an active control of a
// kind they are written to world.input() directly, as a keyboard would. Taps and keys happen with
// nothing held.
class ScriptedInput final : public WorldSystem {
 public:
  explicit ScriptedInput(World& world) : world_(world) {}
  // The world's scripted input, added on first use.
  static ScriptedInput& Of(World& world);

  // Holds a move direction, a per-frame look delta (pixels) and the jump button for `seconds`.
  void Hold(Vec2 move, Vec2 look, bool jump, float seconds);
  void Wait(float seconds) { Hold(Vec2(0), Vec2(0), false, seconds); }
  // A pointer press at the point, released the next frame.
  void Tap(Vec2 screenPoint);
  // A key that goes down for one frame ("space").
  void PressKey(std::string key);

  // Every step has been played.
  bool Done() const { return steps_.empty(); }
  void OnInput(float dt) override;

 private:
  struct Step {
    enum Kind { Hold, Tap, Key } kind = Hold;
    Vec2 move{0}, look{0};
    bool jump = false;
    float seconds = 0;
    Vec2 point{0};
    std::string key;
    float elapsed = 0;
    bool begun = false;
  };
  void Apply(Vec2 move, Vec2 look, bool jump);

  World& world_;
  std::deque<Step> steps_;
  bool moving_ = false;
  bool looking_ = false;
  bool jumping_ = false;
};

}  // namespace platform
