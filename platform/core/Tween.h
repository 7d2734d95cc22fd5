#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GameObject;
class Random;
class World;

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine, InExpo, OutExpo, InBack, OutBack, OutBounce
};
float EaseValue(Ease ease, float t);

struct TweenOptions {
  float delay = 0;
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete = nullptr;
};

using TweenId = uint64_t;

// Runs every tween of a world with the scaled frame time. A tween takes its start value when its
// delay is over, dies silently with its target, and several may drive one property side by side.
class TweenRunner {
 public:
  // `begin` runs when the delay is over (to read the start value); `apply` gets the eased progress.
  TweenId Add(std::shared_ptr<LifeToken> target, float duration, TweenOptions options,
              std::function<void()> begin, std::function<void(float eased)> apply);
  void Kill(TweenId id, bool complete = false);
  void KillTarget(const LifeToken* target);
  bool IsActive(TweenId id) const;
  // Whether a live tween (waiting out its delay or running) drives something of this target.
  bool HasTarget(const LifeToken* target) const;
  size_t Count() const { return tweens_.size(); }
  void Update(float dt);

 private:
  struct Entry {
    TweenId id;
    std::shared_ptr<LifeToken> target;
    float duration, delay, elapsed = 0;
    Ease ease;
    bool begun = false, dead = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
  };
  bool Advance(Entry& e, float dt);  // true when finished
  std::vector<Entry> tweens_;
  std::vector<Entry> added_;
  TweenId nextId_ = 1;
  bool updating_ = false;
};

// The usual tweens of an object's transform.
TweenId TweenLocalPosition(GameObject& object, Vec3 to, float duration, TweenOptions options = {});
TweenId TweenLocalPositionAxis(GameObject& object, int axis, float to, float duration, TweenOptions options = {});
TweenId TweenLocalRotation(GameObject& object, Vec3 toEuler, float duration, TweenOptions options = {});
TweenId TweenLocalScale(GameObject& object, Vec3 to, float duration, TweenOptions options = {});
TweenId TweenLocalScaleAxis(GameObject& object, int axis, float to, float duration, TweenOptions options = {});
// Any float property of a living thing (an image's fill amount, a volume...).
TweenId TweenFloat(World& world, const Trackable& target, std::function<float()> get,
                   std::function<void(float)> set, float to, float duration, TweenOptions options = {});

struct ShakeSettings {
  float duration = 1;
  float strength = 1;
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
};
// Shakes the local position (units) or local rotation (degrees) and ends on the start value.
TweenId ShakePosition(GameObject& object, ShakeSettings settings, TweenOptions options = {});
TweenId ShakeRotation(GameObject& object, ShakeSettings settings, TweenOptions options = {});

// The offsets of a shake: a point per vibration, the last one zero.
std::vector<Vec3> ShakePoints(Random& random, const ShakeSettings& s);
Vec3 SampleShake(const std::vector<Vec3>& points, float t);

}  // namespace platform
