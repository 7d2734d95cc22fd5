#include "platform/ui/UiInput.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiHitTest.h"

#include <algorithm>

namespace platform {
namespace {

// Handlers work in the units of their own canvas.
void Down(const World& world, UiPointerHandler& h, Vec2 screenPoint) {
  h.OnPointerDown(ScreenToCanvas(world, h.gameObject(), screenPoint));
}
void Drag(const World& world, UiPointerHandler& h, Vec2 screenPoint) {
  h.OnPointerDrag(ScreenToCanvas(world, h.gameObject(), screenPoint));
}
void Up(const World& world, UiPointerHandler& h, Vec2 screenPoint) {
  h.OnPointerUp(ScreenToCanvas(world, h.gameObject(), screenPoint));
}

}  // namespace

UiInput& UiInput::Of(World& world) {
  if (UiInput* ui = world.Get<UiInput>()) return *ui;
  return world.AddSystem<UiInput>(world);
}

void UiInput::ApplyFinger(const Queued& q) {
  if (q.kind == Queued::Down) {
    if (auto it = fingers_.find(q.finger); it != fingers_.end()) {
      // A press on a finger already down means its release was lost: end it first.
      Ref<UiPointerHandler> held = it->second.handler;
      fingers_.erase(it);
      if (UiPointerHandler* h = held.get()) Up(world_, *h, q.point);
    }
    UiPointerHandler* target = UiHitTest::FindHandler(world_, q.point);
    fingers_[q.finger] = Finger{Ref<UiPointerHandler>(target), q.point, q.point};
    if (target) Down(world_, *target, q.point);
    return;
  }
  auto it = fingers_.find(q.finger);
  if (it == fingers_.end()) return;
  if (q.kind == Queued::Move) {
    it->second.point = q.point;
    return;
  }
  Finger finger = it->second;
  fingers_.erase(it);
  UiPointerHandler* h = finger.handler.get();
  if (!h || !h->isActiveAndEnabled()) return;
  // The way from the last frame's point to the release still counts in the drag, however few frames
  // the drag took.
  if (q.point != finger.sent) Drag(world_, *h, q.point);
  if (h->isActiveAndEnabled()) Up(world_, *h, q.point);
}

// Finger 0 in the order its events came: a press meets the UI where it went down, and a release
// first drags to where it came up.
void UiInput::ApplyPointer(const Queued& q) {
  InputState& in = world_.input();
  in.pointer = q.point;
  if (q.kind == Queued::Move) return;
  BeginFrameFlags();
  if (q.kind == Queued::Down) {
    in.pointerDown = true;
    in.pointerPressed = true;
    pressHandled_ = true;
    Press(q.point);
    return;
  }
  in.pointerDown = false;
  in.pointerReleased = true;
  releaseHandled_ = true;
  Release(q.point);
}

void UiInput::Press(Vec2 point) {
  // A press while one is held means its release was lost: end it first.
  if (UiPointerHandler* held = captured_.get()) {
    captured_ = nullptr;
    Up(world_, *held, point);
  }
  if (UiPointerHandler* target = UiHitTest::FindHandler(world_, point)) {
    captured_ = target;
    sent_ = point;
    Down(world_, *target, point);
  }
}

void UiInput::Release(Vec2 point) {
  UiPointerHandler* held = captured_.get();
  if (!held) return;
  if (point != sent_ && held->isActiveAndEnabled()) Drag(world_, *held, point);
  captured_ = nullptr;
  if (held->isActiveAndEnabled()) Up(world_, *held, point);
}

void UiInput::BeginFrameFlags() {
  const uint64_t frame = world_.time().frameCount;
  if (frame != frame_) {
    frame_ = frame;
    pressHandled_ = releaseHandled_ = false;
  }
}

void UiInput::OnInput(float) {
  auto queue = std::move(queue_);
  queue_.clear();
  std::vector<int> pressed;
  for (auto& q : queue) {
    if (q.finger != 0) {
      if (q.kind == Queued::Down) pressed.push_back(q.finger);
      ApplyFinger(q);
      continue;
    }
    ApplyPointer(q);
  }
  Process();
  // Fingers held since before this frame drag their handlers, as finger 0 does.
  for (auto& [finger, f] : fingers_) {
    if (std::find(pressed.begin(), pressed.end(), finger) != pressed.end()) continue;
    UiPointerHandler* h = f.handler.get();
    if (h && h->isActiveAndEnabled()) {
      f.sent = f.point;
      Drag(world_, *h, f.point);
    }
  }
}

void UiInput::Process() {
  BeginFrameFlags();
  const InputState& in = world_.input();
  if (UiPointerHandler* held = captured_.get(); held && !held->isActiveAndEnabled()) captured_ = nullptr;

  if (in.pointerPressed && !pressHandled_) {
    pressHandled_ = true;
    Press(in.pointer);
  } else if (UiPointerHandler* held = captured_.get(); held && in.pointerDown) {
    sent_ = in.pointer;
    Drag(world_, *held, in.pointer);
  }

  if (in.pointerReleased && !releaseHandled_) {
    releaseHandled_ = true;
    Release(in.pointer);
  }
}

}  // namespace platform
