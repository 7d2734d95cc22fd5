#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class GameObject;

// A call made when a clip's time passes `time`: the named operation on every component of the
// animated object that has it.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  Value argument;
};

enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,  // local Euler degrees
  ScaleX, ScaleY, ScaleZ,
  Active,  // the object is active while the curve reads above 0.5
};
// "localPosition.x", "localEulerAngles.y", "localScale.z", "active".
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);
std::string_view AnimatedPropertyName(AnimatedProperty property);

struct AnimationCurveBinding {
  std::string path;  // a descendant of the animated object, "" for the object itself
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::shared_ptr<AnimationCurve> curve;
};

class AnimationClip final : public Asset {
 public:
  static constexpr std::string_view kKind = "AnimationClip";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }

  float length = 1;  // seconds
  bool loop = false;
  // In time order; events of equal time keep the order they were added in.
  std::vector<AnimationEvent> events;
  std::vector<AnimationCurveBinding> curves;

  void AddEvent(float time, std::string operation, Value argument = {});
  void AddCurve(std::string path, AnimatedProperty property, std::vector<AnimationCurve::Key> keys);
  // What Sample finds of each write's object, kept by a player between frames.
  struct Targets {
    const AnimationClip* clip = nullptr;
    const GameObject* root = nullptr;
    uint64_t hierarchy = 0;
    std::vector<GameObject*> objects;
    std::vector<uint64_t> posed;  // each write's object's transform version after it
    std::vector<Vec3> values;     // and what the write left there
  };
  // Writes every curve's value at `time` onto the object and its descendants. The axes a clip
  // animates of one object's position, rotation or scale are written together, once; a pose
  // that is already there is not written again (so nothing that follows the object wakes).
  void Sample(GameObject& root, float time, Targets& targets) const;
  // Empty, or what is wrong with the clip.
  std::string Validate() const;

 private:
  // The curves in writes: the bindings of one object's position, rotation or scale form one
  // write, at the place of the first; a switch of "active" is a write of its own, and no write
  // reaches across one, so what a switch wakes sees the curves before it written.
  struct Write {
    int group;  // 0 position, 1 rotation, 2 scale, 3 "active"
    std::vector<size_t> bindings;
    bool still = false;  // every curve of it holds one value (made once; keys edited later are not seen)
  };
  mutable std::vector<Write> writes_;
  mutable size_t writesFor_ = SIZE_MAX;  // curves.size() when writes_ was made
  const std::vector<Write>& Writes() const;
};

// Calls the event's operation on the components of `object`; logs when none of them has it.
void FireAnimationEvent(GameObject& object, const AnimationEvent& event, std::string_view clipName);

// One clip playing on an object: advances its time, fires the events it passes in time order
// (several in one frame included), samples the curves.
class ClipPlayer {
 public:
  void Start(std::shared_ptr<const AnimationClip> clip);
  void Clear();
  // Stops early when an event call restarts this player, or disables or destroys `owner`.
  void Advance(const Component& owner, float dt);

  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  double time() const { return time_; }  // seconds since the start, loops included
  // Time over length, not wrapped: 2.5 is halfway through the third loop.
  float normalizedTime() const;
  // A clip that does not loop has reached its end.
  bool finished() const;

 private:
  std::shared_ptr<const AnimationClip> clip_;
  AnimationClip::Targets targets_;
  double time_ = 0;
  bool atStart_ = true;  // events at time 0 fire on the first advance
  uint64_t generation_ = 0;
};

}  // namespace platform
