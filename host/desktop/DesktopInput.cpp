/*
 * Turns SDL window events into the world's input in two stages. Handle runs as events arrive: it
 * passes pointer presses, moves and releases straight to the UI input, and records key names, held
 * keys, look movement and presses that missed the UI. OnInput runs in the input step and applies
 * those records: it publishes the key names, drives the stick, jump button and look pad, or the
 * raw input state where no such control is active, and last casts the scene presses as rays.
 * ApplyMove and ApplyJump compare with what they applied before, so they act on a change alone.
 */
#include "host/desktop/DesktopInput.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/JumpButton.h"
#include "platform/ui/LookPad.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

namespace host {
namespace {

using platform::Vec2;

// The first active control in search order wins; null sends the callers to the raw input state
// instead.
template <class T>
T* ActiveControl(platform::World& world) {
  for (T* t : world.FindObjectsOfType<T>())
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

bool IsControlKey(const std::string& name) {
  // KeyDirection and ApplyJump look names up in held_, so a key they test must also be listed
  // here, in lower case.
  static const std::set<std::string> kKeys{"w", "a", "s", "d", "up", "down", "left", "right",
                                           "j", "left shift", "right shift"};
  return kKeys.count(name) > 0;
}

// Look deltas are in the units of the look pad's canvas, or of a landscape reference screen when
// there is no pad.
Vec2 LookUnits(const platform::LookPad* pad) {
  if (const platform::Canvas* canvas = pad ? platform::RootCanvasOf(pad->gameObject()) : nullptr)
    return glm::max(canvas->size, Vec2(1));
  return {1920, 1080};
}

}  // namespace

DesktopInput& DesktopInput::Of(platform::World& world) {
  platform::UiInput::Of(world);
  if (DesktopInput* d = world.Get<DesktopInput>()) return *d;
  return world.AddSystem<DesktopInput>(world);
}

void DesktopInput::SetWindowSize(Vec2 size) {
  // A minimised window may report zero; the floor of 1 keeps the division in ApplyLook finite.
  windowSize_ = glm::max(size, Vec2(1));
  world_.input().screenSize = windowSize_;
}

Vec2 DesktopInput::KeyDirection() const {
  Vec2 d(0);
  if (held_.count("w") || held_.count("up")) d.y += 1;
  if (held_.count("s") || held_.count("down")) d.y -= 1;
  if (held_.count("d") || held_.count("right")) d.x += 1;
  if (held_.count("a") || held_.count("left")) d.x -= 1;
  // Opposite keys cancel to zero. W with D gives (1, 1), of length 1.41, scaled to about (0.71,
  // 0.71), so a diagonal is no faster than one key.
  float length = glm::length(d);
  return length > 1 ? d / length : d;
}

bool DesktopInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      // A held key repeats its down event; dropping the repeats leaves one entry in keysDown_ per
      // real press.
      if (e.key.repeat) return true;
      std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) return true;
      keysDown_.push_back(name);
      if (IsControlKey(name)) held_.insert(name);
      return true;
    }
    case SDL_KEYUP:
      held_.erase(KeyName(e.key.keysym.sym));
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // touches come as finger events
      Vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      lastMouse_ = p;
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Kept until the button goes up: the pointer may have left the element by then, and the
        // release must know where the drag began.
        leftUi_ = platform::UiHitTest::IsPointerOverUi(world_, ToBottomLeft(p));
        PointerDown(p, 0);
        if (!leftUi_) {
          PressScene(ToBottomLeft(p));
          looking_ = true;
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        looking_ = true;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Taken in bottom-left coordinates, so an upward drag is positive: from y 100 to y 90 in
      // SDL's terms adds +10.
      if (looking_) lookDelta_ += ToBottomLeft(p) - ToBottomLeft(lastMouse_);
      lastMouse_ = p;
      PointerMove(p, 0);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        PointerUp(p, 0);
        // With the right button still down, the look drag goes on after the left one is released.
        if (!leftUi_ && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT))) looking_ = false;
        leftUi_ = false;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        looking_ = false;
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 p(e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y);
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // The lowest free number is taken: with fingers 0 and 2 down, a new touch becomes 1.
        int number = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [number](const auto& f) { return f.second == number; }))
          ++number;
        fingers_[id] = number;
        PointerDown(p, number);
        if (!platform::UiHitTest::IsPointerOverUi(world_, ToBottomLeft(p))) PressScene(ToBottomLeft(p));
        return true;
      }
      auto it = fingers_.find(id);
      // A finger that ReleaseAll has let go may still move or lift; it is no longer in the map, so
      // nothing more is sent for it.
      if (it == fingers_.end()) return true;
      if (e.type == SDL_FINGERMOTION) {
        PointerMove(p, it->second);
      } else {
        PointerUp(p, it->second);
        fingers_.erase(it);
      }
      return true;
    }
    default:
      return false;
  }
}

void DesktopInput::PointerDown(Vec2 windowPixel, int finger) {
  platform::UiInput::Of(world_).PointerDown(ToBottomLeft(windowPixel), finger);
}
void DesktopInput::PointerMove(Vec2 windowPixel, int finger) {
  platform::UiInput::Of(world_).PointerMove(ToBottomLeft(windowPixel), finger);
}
void DesktopInput::PointerUp(Vec2 windowPixel, int finger) {
  platform::UiInput::Of(world_).PointerUp(ToBottomLeft(windowPixel), finger);
}

void DesktopInput::PressScene(Vec2 bottomLeft) { scenePresses_.push_back(bottomLeft); }

void DesktopInput::ReleaseAll() {
  // keyMove_ and jumping_ stay as they are, so the next input step sees the difference, centres
  // the stick and releases the jump button.
  held_.clear();
  looking_ = false;
  if (leftUi_ || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT))) PointerUp(lastMouse_, 0);
  leftUi_ = false;
  for (auto& [id, number] : fingers_) PointerUp(lastMouse_, number);
  fingers_.clear();
}

void DesktopInput::ApplyMove() {
  Vec2 d = KeyDirection();
  // Only the keyboard's own changes: a finger on the stick is left alone while no key is held.
  if (d == keyMove_) return;
  if (platform::Joystick* stick = ActiveControl<platform::Joystick>(world_))
    stick->SetDirection(d);
  else
    world_.input().move = d;
  keyMove_ = d;
}

void DesktopInput::ApplyJump() {
  bool wanted = held_.count("j") || held_.count("left shift") || held_.count("right shift");
  if (wanted == jumping_) return;
  jumping_ = wanted;
  if (platform::JumpButton* button = ActiveControl<platform::JumpButton>(world_)) {
    if (wanted)
      button->Press();
    else
      button->Release();
    return;
  }
  platform::InputState& in = world_.input();
  in.jump = wanted;
  (wanted ? in.jumpPressed : in.jumpReleased) = true;
}

void DesktopInput::ApplyLook() {
  // Most frames nothing is dragged: skip the search for the pad.
  if (lookDelta_ == Vec2(0) && (looking_ || !lookStarted_)) return;
  platform::LookPad* pad = ActiveControl<platform::LookPad>(world_);
  if (lookDelta_ != Vec2(0)) {
    // Window pixels become pad units: 64 of 1280 pixels across, on the 1920-wide reference, give
    // 96.
    Vec2 delta = lookDelta_ / windowSize_ * LookUnits(pad);
    if (pad) {
      if (!lookStarted_ || !pad->touching()) pad->Touch();
      pad->Look(delta);
    } else {
      world_.input().look += delta;
    }
    lookStarted_ = true;
  }
  // Reached also with no movement left, to end a drag whose button went up since the last step.
  if (!looking_ && lookStarted_) {
    if (pad) pad->Untouch();
    lookStarted_ = false;
  }
  lookDelta_ = Vec2(0);
}

void DesktopInput::OnInput(float) {
  platform::InputState& in = world_.input();
  for (auto& key : keysDown_) in.keysDown.insert(key);
  keysDown_.clear();
  ApplyMove();
  ApplyJump();
  ApplyLook();

  // Taken out first, so presses are dropped rather than kept for later when there is no physics
  // world or camera.
  auto presses = std::move(scenePresses_);
  scenePresses_.clear();
  platform::PhysicsWorld* physics = world_.Get<platform::PhysicsWorld>();
  platform::Camera* camera = platform::Camera::main(world_);
  if (!physics || !camera) return;
  for (Vec2 p : presses) {
    Vec2 origin = camera->viewportOrigin * windowSize_, size = camera->viewportSize * windowSize_;
    Vec2 local = p - origin;
    if (local.x < 0 || local.y < 0 || local.x > size.x || local.y > size.y) continue;
    platform::Vec3 from, direction;
    camera->ViewportPointToRay(local, size, from, direction);
    physics->PressAt(from, direction);
  }
}

}  // namespace host
