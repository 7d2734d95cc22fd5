/*
 * Builds keyframe clips and plays them on an object and its children. AddEvent and AddCurve fill a
 * clip, and Writes groups its curves so that the axes of one position, rotation or scale are set
 * together. Sample evaluates those groups at a time, using a Targets cache that the caller keeps
 * between frames. ClipPlayer holds the clock and that cache: Advance moves time on, poses the
 * object, and then fires the events passed. Events and active switches can run other code, so
 * Advance checks after them that its owner still lives and plays the same clip.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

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

// The match is exact and case-sensitive; an unknown name gives nullopt and leaves the response to
// the caller.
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

void AnimationClip::AddEvent(float time, std::string operation, Value argument) {
  AnimationEvent e{time, std::move(operation), std::move(argument)};
  // upper_bound places a new event after those of equal time, so they fire in the order added. It
  // needs the list to be sorted already.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& other) { return t < other.time; });
  events.insert(at, std::move(e));
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, std::vector<AnimationCurve::Key> keys) {
  // The name is put together before path is moved into the binding below, for example
  // "Walk:Arm:localPosition.x".
  auto curve = std::make_shared<AnimationCurve>(Name() + ":" + path + ":" + std::string(AnimatedPropertyName(property)));
  curve->keys = std::move(keys);
  curves.push_back({std::move(path), property, std::move(curve)});
}

namespace {

// Needs the enum to run in threes from 0: position, rotation, scale. RotationY is 4, so its group
// is 4 / 3 = 1 and its axis in Sample is 4 - 3 = 1, which is y.
int Group(AnimatedProperty p) { return p == AnimatedProperty::Active ? 3 : static_cast<int>(p) / 3; }

}  // namespace

// Built on first use and again when the number of curves has changed; an edit that keeps the
// number keeps the grouping and the still flags.
const std::vector<AnimationClip::Write>& AnimationClip::Writes() const {
  if (writesFor_ == curves.size()) return writes_;
  writes_.clear();
  // For one path, the curves x, y, active, z give three writes: {x, y}, {active}, {z}. z does not
  // join the first, so it is still applied after the switch, as listed.
  size_t barrier = 0;  // writes before this one are behind a switch of "active"
  for (size_t i = 0; i < curves.size(); ++i) {
    const AnimationCurveBinding& b = curves[i];
    Write* into = nullptr;
    if (b.property != AnimatedProperty::Active)
      for (size_t w = barrier; w < writes_.size() && !into; ++w) {
        const AnimationCurveBinding& other = curves[writes_[w].bindings.front()];
        if (writes_[w].group == Group(b.property) && other.path == b.path) into = &writes_[w];
      }
    if (!into) {
      writes_.push_back({Group(b.property), {}});
      into = &writes_.back();
    }
    into->bindings.push_back(i);
    if (b.property == AnimatedProperty::Active) barrier = writes_.size();
  }
  for (Write& w : writes_) {
    // A write is still when every curve in it has keys of one value with flat tangents, so its
    // pose does not depend on time. A missing or empty curve rules it out, which lets Sample read
    // keys.front() directly.
    w.still = w.group != 3;
    for (size_t i : w.bindings) {
      const AnimationCurve* c = curves[i].curve.get();
      w.still = w.still && c && !c->keys.empty() &&
                std::all_of(c->keys.begin(), c->keys.end(), [&](const AnimationCurve::Key& k) {
                  return k.value == c->keys.front().value && k.inTangent == 0 && k.outTangent == 0;
                });
    }
  }
  writesFor_ = curves.size();
  return writes_;
}

void AnimationClip::Sample(GameObject& root, float time, Targets& targets) const {
  const std::vector<Write>& writes = Writes();
  const uint64_t hierarchy = root.world().hierarchyVersion();
  // Child paths are looked up again only when the clip, the root, the hierarchy or the number of
  // writes changes.
  if (targets.clip != this || targets.root != &root || targets.hierarchy != hierarchy ||
      targets.objects.size() != writes.size()) {
    targets.clip = this;
    targets.root = &root;
    targets.hierarchy = hierarchy;
    targets.objects.clear();
    // The largest version stands for "not posed yet", so the first sample reads the object's real
    // pose.
    targets.posed.assign(writes.size(), UINT64_MAX);
    targets.values.assign(writes.size(), Vec3(0));
    for (const Write& w : writes) {
      const std::string& path = curves[w.bindings.front()].path;
      targets.objects.push_back(path.empty() ? &root : root.FindChild(path));
    }
  }
  for (size_t w = 0; w < writes.size(); ++w) {
    GameObject* target = targets.objects[w];
    if (!target) continue;  // a missing child is not animated, as a renamed bone would be
    const Write& write = writes[w];
    Transform& t = target->transform();
    const int group = write.group;
    if (group == 3) {
      const AnimationCurveBinding& b = curves[write.bindings.front()];
      if (!b.curve) continue;
      // Above one half is on; exactly 0.5 is off. SetActive is called only on a change.
      const bool active = b.curve->Evaluate(time) > 0.5f;
      if (target->activeSelf() != active) target->SetActive(active);
      continue;
    }
    // What this write left is known while nothing else has moved the object since: a still pose
    // is not written again, and a rotation goes on from the angles written, not ones read back
    // from it (-20 reads 340).
    const bool known = targets.posed[w] == t.version();
    if (write.still && known) continue;
    // Starts from the whole vector, so an axis without a curve keeps its present value.
    const Vec3 was = known        ? targets.values[w]
                     : group == 0 ? t.localPosition()
                     : group == 1 ? t.localEulerAngles()
                                  : t.localScale();
    Vec3 value = was;
    for (size_t i : write.bindings) {
      const AnimationCurveBinding& b = curves[i];
      if (b.curve)
        value[static_cast<int>(b.property) - group * 3] =
            write.still ? b.curve->keys.front().value : b.curve->Evaluate(time);
    }
    if (value != was) {
      if (group == 0) {
        t.SetLocalPosition(value);
      } else if (group == 1) {
        const Quat q = glm::normalize(FromEuler(value));
        const Quat now = t.localRotation();
        // q and -q are the same rotation. With q.w = 1 and now.w = -1 the dot product is negative,
        // the sign flips, the difference is 0 and nothing is written.
        const float sign = glm::dot(q, now) < 0 ? -1.0f : 1.0f;
        const Vec4 apart = glm::abs(Vec4(q.x, q.y, q.z, q.w) - sign * Vec4(now.x, now.y, now.z, now.w));
        if (std::max({apart.x, apart.y, apart.z, apart.w}) > 1e-6f) t.SetLocalRotation(q);
      } else {
        t.SetLocalScale(value);
      }
    }
    // Taken after the write, so the clip's own change does not look like someone else's on the
    // next sample.
    targets.posed[w] = t.version();
    targets.values[w] = value;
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

// Every component that has the operation is called, not just the first. One destroyed by an
// earlier call leaves an empty Ref and is skipped.
void FireAnimationEvent(GameObject& object, const AnimationEvent& event, std::string_view clipName) {
  // A call may add or remove components; work on references taken first.
  std::vector<Ref<Component>> receivers;
  for (auto& c : object.components()) receivers.emplace_back(c.get());
  bool received = false;
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const OperationInfo* op = c->typeInfo().FindOperation(event.operation);
    if (!op) continue;
    received = true;
    op->invoke(*c, event.argument);
  }
  // The object is used again only when nothing was invoked, so no call can have destroyed it by
  // then.
  if (!received)
    Log::Warningf("Animation event {} of clip {} on {}: no component has that operation", event.operation, clipName,
                  object.name());
}

void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  targets_ = {};
  time_ = 0;
  atStart_ = true;
  // Tells a running Advance that playback was restarted, even with the same clip.
  ++generation_;
}

void ClipPlayer::Clear() {
  clip_.reset();
  targets_ = {};
  time_ = 0;
  atStart_ = true;
  ++generation_;
}

// Not wrapped or clamped: 2.5 seconds into a looping clip of length 1 gives 2.5. A clip of no
// length counts as complete.
float ClipPlayer::normalizedTime() const {
  if (!clip_) return 0;
  if (clip_->length <= 0) return 1;
  return static_cast<float>(time_ / clip_->length);
}

bool ClipPlayer::finished() const {
  return clip_ && !clip_->loop && time_ >= clip_->length - 1e-6;
}

void ClipPlayer::Advance(const Component& owner, float dt) {
  if (!clip_) return;
  // Hold the clip: an event may replace it.
  std::shared_ptr<const AnimationClip> clip = clip_;
  const double before = time_;
  // A negative step counts as zero, so time does not run backwards.
  const double now = time_ + std::max(0.0f, dt);
  const bool fromStart = atStart_;
  time_ = now;
  atStart_ = false;

  const double length = clip->length;
  const bool looping = clip->loop && length > 0;
  // Only the sampled time is wrapped or held at the end; time_ itself keeps growing.
  float sampleTime = looping ? static_cast<float>(std::fmod(now, length)) : static_cast<float>(std::min(now, length));
  auto life = owner.Life();
  clip->Sample(owner.gameObject(), sampleTime, targets_);
  // A curve may switch the animated object off.
  if (!life->alive || !owner.isActiveAndEnabled()) return;

  if (clip->events.empty()) return;
  const uint64_t generation = generation_;
  // The window is nudged forward a little so a sum of frame times that lands a hair short of an
  // event's time still fires it this frame, and only once.
  constexpr double kSlack = 1e-6;
  // With frames 0.9 to 1.0 and then 1.0 to 1.1, an event at 1.0 fires in the first only, as the
  // second needs more than 1.0 plus the slack. The first advance also takes events at the starting
  // time itself.
  auto crossed = [&](double at) { return (at > before + kSlack || (fromStart && at >= before)) && at <= now + kSlack; };
  long firstLoop = 0, lastLoop = 0;
  if (looping) {
    // With length 1, going from 0.9 to 2.1 visits loops 0 to 2; an event at 0.5 is tried at 0.5,
    // 1.5 and 2.5, and only 1.5 fires.
    firstLoop = static_cast<long>(std::floor(before / length));
    lastLoop = static_cast<long>(std::floor(now / length));
    firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerAdvance);
  }
  for (long loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const auto& event : clip->events) {
      double at = loop * length + event.time;
      if (!crossed(at)) continue;
      FireAnimationEvent(owner.gameObject(), event, clip->Name());
      // Must come before the next test, which reads a member of this player.
      if (!life->alive) return;  // the owner (and this player) is gone
      if (generation_ != generation || !owner.isActiveAndEnabled()) return;
    }
  }
}

}  // namespace platform
