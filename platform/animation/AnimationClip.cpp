/*
 * Holds a clip's events and curves and plays them on an object. ClipPlayer::Advance moves the
 * time, has the clip write its curve values onto the object and its descendants, then fires the
 * events the step passed. Both sampling and events can switch off or destroy the owner, and an
 * event can restart the player, so Advance rechecks these after each such call before it touches
 * its own members.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Both lookups below scan this table, so a property missing from it can be neither parsed nor
// named.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 10> kPropertyNames{{
    {"localPosition.x", AnimatedProperty::PositionX},
    {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},
    {"localEulerAngles.x", AnimatedProperty::RotationX},
    {"localEulerAngles.y", AnimatedProperty::RotationY},
    {"localEulerAngles.z", AnimatedProperty::RotationZ},
    {"localScale.x", AnimatedProperty::ScaleX},
    {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
    {"active", AnimatedProperty::Active},
}};

// A huge frame replays at most this many loops of events.
constexpr long kMaxLoopsPerAdvance = 64;

}  // namespace

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
  for (auto& [text, property] : kPropertyNames)
    if (text == name) return property;
  return std::nullopt;
}

std::string_view AnimatedPropertyName(AnimatedProperty property) {
  for (auto& [text, p] : kPropertyNames)
    if (p == property) return text;
  return "?";
}

// upper_bound lands after events of equal time: adding 0.5 to events at 0.2, 0.5 and 0.8 inserts
// before 0.8.
void AnimationClip::AddEvent(float time, std::string operation, Value argument) {
  AnimationEvent e{time, std::move(operation), std::move(argument)};
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& other) { return t < other.time; });
  events.insert(at, std::move(e));
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, std::vector<AnimationCurve::Key> keys) {
  // The curve's name is built before `path` is moved into the binding, for instance
  // "Run:Arm:localPosition.x".
  auto curve = std::make_shared<AnimationCurve>(Name() + ":" + path + ":" + std::string(AnimatedPropertyName(property)));
  curve->keys = std::move(keys);
  curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::Sample(GameObject& root, float time) const {
  for (auto& binding : curves) {
    if (!binding.curve) continue;
    GameObject* target = binding.path.empty() ? &root : root.FindChild(binding.path);
    if (!target) continue;  // a missing child is not animated, as a renamed bone would be
    float v = binding.curve->Evaluate(time);
    Transform& t = target->transform();
    // Changes one axis of a copy and keeps the other two, so separate x, y and z curves on one
    // object combine.
    auto setAxis = [](Vec3 vec, int axis, float value) {
      vec[axis] = value;
      return vec;
    };
    // The casts below turn a property into an axis by its place in the enum: RotationY is 4, less
    // 3 gives axis 1; ScaleZ is 8, less 6 gives axis 2. Reordering AnimatedProperty would write
    // the wrong axis.
    switch (binding.property) {
      case AnimatedProperty::PositionX:
      case AnimatedProperty::PositionY:
      case AnimatedProperty::PositionZ:
        t.SetLocalPosition(setAxis(t.localPosition(), static_cast<int>(binding.property), v));
        break;
      case AnimatedProperty::RotationX:
      case AnimatedProperty::RotationY:
      case AnimatedProperty::RotationZ:
        t.SetLocalEulerAngles(setAxis(t.localEulerAngles(), static_cast<int>(binding.property) - 3, v));
        break;
      case AnimatedProperty::ScaleX:
      case AnimatedProperty::ScaleY:
      case AnimatedProperty::ScaleZ:
        t.SetLocalScale(setAxis(t.localScale(), static_cast<int>(binding.property) - 6, v));
        break;
      case AnimatedProperty::Active: {
        bool active = v > 0.5f;
        // SetActive is called only on a change, not on every sampled frame. A value of exactly 0.5
        // reads as inactive.
        if (target->activeSelf() != active) target->SetActive(active);
        break;
      }
    }
  }
}

std::string AnimationClip::Validate() const {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(length >= 0) || !std::isfinite(length)) return "length must be a number of seconds >= 0";
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    std::string at = "events[" + std::to_string(i) + "]: ";
    if (e.operation.empty()) return at + "the event names no operation";
    if (!(e.time >= 0) || e.time > length + 1e-4f)
      return at + "time " + std::to_string(e.time) + " is outside the clip (0.." + std::to_string(length) + ")";
  }
  for (size_t i = 0; i < curves.size(); ++i)
    if (!curves[i].curve || curves[i].curve->keys.empty())
      return "curves[" + std::to_string(i) + "]: the curve has no keys";
  return {};
}

void FireAnimationEvent(GameObject& object, const AnimationEvent& event, std::string_view clipName) {
  // A call may add or remove components; work on references taken first.
  std::vector<Ref<Component>> receivers;
  for (auto& c : object.components()) receivers.emplace_back(c.get());
  bool received = false;
  for (auto& r : receivers) {
    Component* c = r.get();
    // An earlier receiver's operation may have removed this component.
    if (!c) continue;
    const OperationInfo* op = c->typeInfo().FindOperation(event.operation);
    if (!op) continue;
    received = true;
    op->invoke(*c, event.argument);
  }
  if (!received)
    Log::Warningf("Animation event {} of clip {} on {}: no component has that operation", event.operation, clipName,
                  object.name());
}

void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  time_ = 0;
  atStart_ = true;
  // Tells an Advance still running further up the stack that its clip was replaced, so it fires no
  // more of the old events.
  ++generation_;
}

void ClipPlayer::Clear() {
  clip_.reset();
  time_ = 0;
  atStart_ = true;
  ++generation_;
}

float ClipPlayer::normalizedTime() const {
  if (!clip_) return 0;
  if (clip_->length <= 0) return 1;
  return static_cast<float>(time_ / clip_->length);
}

bool ClipPlayer::finished() const {
  // The tolerance lets frame times that add up to 0.9999995 finish a clip of length 1.
  return clip_ && !clip_->loop && time_ >= clip_->length - 1e-6;
}

void ClipPlayer::Advance(const Component& owner, float dt) {
  if (!clip_) return;
  // Hold the clip: an event may replace it.
  std::shared_ptr<const AnimationClip> clip = clip_;
  const double before = time_;
  const double now = time_ + std::max(0.0f, dt);
  const bool fromStart = atStart_;
  // Stored before any curve or event runs, so a Start or Clear made by an event is not overwritten
  // when control returns here.
  time_ = now;
  atStart_ = false;

  const double length = clip->length;
  const bool looping = clip->loop && length > 0;
  // A looping clip wraps, so 2.5 s into a 1 s clip samples 0.5; another clip is held at its end.
  float sampleTime = looping ? static_cast<float>(std::fmod(now, length)) : static_cast<float>(std::min(now, length));
  auto life = owner.Life();
  clip->Sample(owner.gameObject(), sampleTime);
  // A curve may switch the animated object off.
  if (!life->alive || !owner.isActiveAndEnabled()) return;

  if (clip->events.empty()) return;
  const uint64_t generation = generation_;
  // The window is nudged forward a little so a sum of frame times that lands a hair short of an
  // event's time still fires it this frame, and only once.
  constexpr double kSlack = 1e-6;
  // Consecutive windows meet without overlapping: going from 0.9 to 1.0 fires an event at 1.0, and
  // the next step, from 1.0, does not. fromStart admits an event exactly at the start.
  auto crossed = [&](double at) { return (at > before + kSlack || (fromStart && at >= before)) && at <= now + kSlack; };
  long firstLoop = 0, lastLoop = 0;
  if (looping) {
    firstLoop = static_cast<long>(std::floor(before / length));
    lastLoop = static_cast<long>(std::floor(now / length));
    // A step ending in loop 100 begins no earlier than loop 36; events of the loops before that
    // are dropped.
    firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerAdvance);
  }
  for (long loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const auto& event : clip->events) {
      // Event times become absolute: from 0.9 to 2.1 in a 1 s loop, an event at 0.5 is tried at
      // 0.5, 1.5 and 2.5, and only 1.5 fires.
      double at = loop * length + event.time;
      if (!crossed(at)) continue;
      FireAnimationEvent(owner.gameObject(), event, clip->Name());
      // Must come before the next test, which reads generation_ from a player that may no longer
      // exist.
      if (!life->alive) return;  // the owner (and this player) is gone
      if (generation_ != generation || !owner.isActiveAndEnabled()) return;
    }
  }
}

}  // namespace platform
