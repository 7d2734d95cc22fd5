#pragma once

#include "platform/core/World.h"

#include <map>
#include <vector>

namespace platform {

// A UI object that takes the pointer: it gets the press over it (or over a child without a
// handler of its own), then every held frame's position and the release, wherever the pointer goes.
// Points reach it in the units of its own canvas.
class UiPointerHandler : public Component {
 public:
  virtual void OnPointerDown(Vec2 /*screenPoint*/) {}
  virtual void OnPointerDrag(Vec2 /*screenPoint*/) {}
  virtual void OnPointerUp(Vec2 /*screenPoint*/) {}
};

// Hands the pointer of world.input() to the UI during the input step: a press goes to the handler
// of the topmost element under it, which keeps the pointer until it is released. Add it after the
// system that writes the pointer, or feed it through PointerDown/Move/Up. Further fingers (touch
// screens: a thumb on the stick, another on the look pad) come only through those calls, with a
// finger number above 0; world.input() holds finger 0.
class UiInput final : public WorldSystem {
 public:
  explicit UiInput(World& world) : world_(world) {}
  // The world's UI input, added on first use.
  static UiInput& Of(World& world);

  // The host's pointer or fingers, in screen pixels (see InputState::screenSize); applied at the
  // next input step, in call order.
  void PointerDown(Vec2 screenPoint, int finger = 0) { queue_.push_back({Queued::Down, screenPoint, finger}); }
  void PointerMove(Vec2 screenPoint, int finger = 0) { queue_.push_back({Queued::Move, screenPoint, finger}); }
  void PointerUp(Vec2 screenPoint, int finger = 0) { queue_.push_back({Queued::Up, screenPoint, finger}); }

  // Dispatches this frame's press, drag and release; a second call in the same frame only repeats
  // the drag, so scripted input may write the pointer and call it directly.
  void Process();
  void OnInput(float dt) override;

  // What finger 0 holds.
  UiPointerHandler* captured() const { return captured_.get(); }

 private:
  struct Queued {
    enum Kind { Down, Move, Up } kind;
    Vec2 point;
    int finger;
  };
  struct Finger {
    Ref<UiPointerHandler> handler;
    Vec2 point{0};
    Vec2 sent{0};  // the last point its handler was given
  };
  void ApplyFinger(const Queued& q);
  void ApplyPointer(const Queued& q);
  void Press(Vec2 point);
  void Release(Vec2 point);
  void BeginFrameFlags();

  World& world_;
  std::vector<Queued> queue_;
  Ref<UiPointerHandler> captured_;
  Vec2 sent_{0};  // the last point the captured handler was given
  std::map<int, Finger> fingers_;  // above 0
  uint64_t frame_ = 0;
  bool pressHandled_ = false;
  bool releaseHandled_ = false;
};

}  // namespace platform
