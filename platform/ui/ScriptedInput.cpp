/*
 * Plays a queue of input steps, working on the front one at each input step until it is finished
 * and popped. Apply compares the wanted move, look and jump with what it last sent, so touch
 * controls see a press or release at the change and idle frames leave other input alone. Taps
 * write the pointer and run UiInput::Process themselves, which dispatches them in the same frame.
 */
#include "platform/ui/ScriptedInput.h"

#include "platform/ui/Joystick.h"
#include "platform/ui/JumpButton.h"
#include "platform/ui/LookPad.h"
#include "platform/ui/UiInput.h"

namespace platform {
namespace {

template <class T>
T* ActiveControl(World& world) {
  for (T* t : world.FindObjectsOfType<T>())
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

ScriptedInput& ScriptedInput::Of(World& world) {
  if (ScriptedInput* s = world.Get<ScriptedInput>()) return *s;
  return world.AddSystem<ScriptedInput>(world);
}

void ScriptedInput::Hold(Vec2 move, Vec2 look, bool jump, float seconds) {
  Step s;
  s.kind = Step::Hold;
  s.move = move;
  s.look = look;
  s.jump = jump;
  s.seconds = seconds;
  steps_.push_back(s);
}

void ScriptedInput::Tap(Vec2 screenPoint) {
  Step s;
  s.kind = Step::Tap;
  s.point = screenPoint;
  steps_.push_back(s);
}

void ScriptedInput::PressKey(std::string key) {
  Step s;
  s.kind = Step::Key;
  s.key = std::move(key);
  steps_.push_back(std::move(s));
}

void ScriptedInput::Apply(Vec2 move, Vec2 look, bool jump) {
  InputState& in = world_.input();

  // moving_ lets one zero direction through after a move, which centres the stick; without it the
  // last direction would stay set.
  if (move != Vec2(0) || moving_) {
    if (Joystick* stick = ActiveControl<Joystick>(world_))
      stick->SetDirection(move);
    else
      in.move = move;
    moving_ = move != Vec2(0);
  }

  // Looked up only while looking: an idle script must not scan the world every frame.
  LookPad* pad = look != Vec2(0) || looking_ ? ActiveControl<LookPad>(world_) : nullptr;
  if (look != Vec2(0)) {
    if (pad) {
      // A pad that has lost its touch in the middle of a look, or was not there when it began, is
      // touched before it gets the delta.
      if (!looking_ || !pad->touching()) pad->Touch();
      pad->Look(look);
    } else {
      in.look += look;
    }
    looking_ = true;
  } else if (looking_) {
    if (pad) pad->Untouch();
    looking_ = false;
  }

  // Only changes are sent, so a jump held across two Hold steps in a row is a single press.
  if (jump != jumping_) {
    if (JumpButton* button = ActiveControl<JumpButton>(world_)) {
      if (jump)
        button->Press();
      else
        button->Release();
    } else {
      in.jump = jump;
      (jump ? in.jumpPressed : in.jumpReleased) = true;
    }
    jumping_ = jump;
  }
}

void ScriptedInput::OnInput(float) {
  const float dt = world_.time().unscaledDeltaTime;
  InputState& in = world_.input();
  if (steps_.empty()) {
    Apply(Vec2(0), Vec2(0), false);  // let go of whatever the script still holds
    return;
  }
  Step& step = steps_.front();
  switch (step.kind) {
    case Step::Hold:
      Apply(step.move, step.look, step.jump);
      step.elapsed += dt;
      // Checked after Apply, so a step of 0 seconds still acts for one frame. The tolerance spares
      // an extra frame when the summed deltas round to just below the target. step refers into the
      // deque and is dead after the pop.
      if (step.elapsed >= step.seconds - 1e-6f) steps_.pop_front();
      break;
    case Step::Tap:
      Apply(Vec2(0), Vec2(0), false);
      in.pointer = step.point;
      // begun keeps the tap at the front for a second frame: press in the first, release and pop
      // in the next.
      if (!step.begun) {
        step.begun = true;
        in.pointerDown = true;
        in.pointerPressed = true;
        UiInput::Of(world_).Process();
      } else {
        in.pointerDown = false;
        in.pointerReleased = true;
        UiInput::Of(world_).Process();
        steps_.pop_front();
      }
      break;
    case Step::Key:
      Apply(Vec2(0), Vec2(0), false);
      in.keysDown.insert(step.key);
      steps_.pop_front();
      break;
  }
}

}  // namespace platform
