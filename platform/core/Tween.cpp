/*
 * Drives timed changes of values frame by frame, with ready-made helpers for transforms, floats
 * and shakes. The helpers wrap reading and writing a property in two callbacks and hand them to
 * TweenRunner::Add; Update then counts down the delay, runs the begin callback once and feeds
 * eased progress to the apply callback until the duration is over. Callbacks may add or kill
 * tweens while Update loops, so new entries wait in a second list and finished ones are only
 * marked dead until the loop ends. The target's life token is checked along the way, which lets
 * the helpers capture plain object pointers.
 */
#include "platform/core/Tween.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Progress is clamped first, so time past either end holds the end value. The Back curves leave
// the 0 to 1 range on the way: InBack at 0.5 gives about 0.338 - 0.425 = -0.088, so code that
// mixes values with the result must not clamp it again.
float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  constexpr float kPi = 3.14159265358979f;
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The second half mirrors the first: at t = 0.75 the base is 0.5, giving 1 - 0.25 / 2 = 0.875,
    // as far below 1 as t = 0.25 is above 0.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power alone would give 2^-10, about 0.001, at t = 0, so the end point is pinned to start
    // exactly at the start value; OutExpo does the same at t = 1.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      // Four parabolas joined end to end. The first reaches 1 at t = 1 / 2.75; the later ones dip
      // to 0.75, 0.9375 and 0.984375 and meet at 1 again, the last one exactly at t = 1.
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

// Ids count up from 1, so 0 is never handed out. With neither duration nor delay the tween runs to
// its end, onComplete included, before this returns, and its id then names nothing that is active.
TweenId TweenRunner::Add(std::shared_ptr<LifeToken> target, float duration, TweenOptions options,
                         std::function<void()> begin, std::function<void(float)> apply) {
  Entry e;
  e.id = nextId_++;
  e.target = std::move(target);
  e.duration = std::max(0.0f, duration);
  e.delay = std::max(0.0f, options.delay);
  e.ease = options.ease;
  e.begin = std::move(begin);
  e.apply = std::move(apply);
  e.onComplete = std::move(options.onComplete);
  TweenId id = e.id;
  // Nothing to wait for: done here and now.
  if (e.duration == 0 && e.delay == 0) {
    // The entry is still a local here and sits in neither list, so a Kill of this id from its
    // callbacks finds nothing.
    Advance(e, 0);
    return id;
  }
  (updating_ ? added_ : tweens_).push_back(std::move(e));
  return id;
}

namespace {
// Frame times summed in float drift by a few ulps: a delay of five frames of 0.1 s is over after the
// fifth, and a tween of ten frames ends on the tenth.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

// Moves one entry on by dt. True tells Update to drop it, whether it finished or its target died;
// only a finished one runs onComplete.
bool TweenRunner::Advance(Entry& e, float dt) {
  if (!e.target || !e.target->alive) return true;
  if (e.delay > 0) {
    e.delay -= dt;
    if (e.delay > kTimeSlack) return false;
    // Time left over from the delay counts towards the tween: a delay of 0.25 with frames of 0.1
    // is over in the third, which starts the tween with 0.05 already elapsed.
    dt = std::max(0.0f, -e.delay);
    e.delay = 0;
  }
  if (!e.begun) {
    e.begun = true;
    // The start value is read here and not in Add, so changes made to the property during the
    // delay are taken into account.
    if (e.begin) e.begin();
    if (e.dead || !e.target->alive) return true;  // killed from its own start
  }
  e.elapsed += dt;
  // Within the slack of the end the progress becomes exactly 1, so the last apply lands on the end
  // value and not just short of it.
  float t = e.duration > 0 && e.elapsed < e.duration - kTimeSlack ? e.elapsed / e.duration : 1.0f;
  e.apply(EaseValue(e.ease, t));
  // An entry killed from inside apply stops here without onComplete; Kill has already run it if
  // completion was asked for.
  if (t < 1.0f || e.dead) return false;
  // Apply may have destroyed the target, so its life is checked once more before the completion
  // callback.
  if (e.onComplete && e.target->alive) {
    auto done = std::move(e.onComplete);
    done();
  }
  return true;
}

void TweenRunner::Update(float dt) {
  // New tweens go to added_ while this runs, so entries stay put and are worked on in place; a
  // tween killed from inside a callback (its own included) is marked dead and not advanced again.
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Entry& e = tweens_[i];
    if (e.dead) continue;
    if (Advance(e, dt)) e.dead = true;
  }
  updating_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.dead; }), tweens_.end());
  // Tweens added during the loop join only now, so their first advance comes with the next Update.
  for (auto& e : added_) tweens_.push_back(std::move(e));
  added_.clear();
}

// Without complete the value stays where it is and onComplete does not run. With it, the tween
// jumps to its end and then completes.
void TweenRunner::Kill(TweenId id, bool complete) {
  auto kill = [&](Entry& e) {
    if (e.id != id || e.dead) return;
    // Marked before the callbacks run, so a nested Kill of the same id returns at the check above.
    e.dead = true;
    // A destroyed target is never written to: its memory may be gone already.
    if (complete && e.target && e.target->alive) {
      // A tween still in its delay has not read its start value. A shake ends on that start, so
      // begin has to come before the final apply.
      if (!e.begun && e.begin) e.begin();
      e.apply(1.0f);
      if (e.onComplete) e.onComplete();
    }
  };
  for (auto& e : tweens_) kill(e);
  for (auto& e : added_) kill(e);
  // During an update the entries must keep their places for the running loop, whose own sweep
  // removes them afterwards.
  if (!updating_)
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.dead; }),
                  tweens_.end());
}

// Only marks, with no callbacks and no erasing, so it can be called in the middle of an update.
// The entries leave the list at the next sweep, in Update or in a Kill outside one.
void TweenRunner::KillTarget(const LifeToken* target) {
  for (auto& e : tweens_)
    if (e.target.get() == target) e.dead = true;
  for (auto& e : added_)
    if (e.target.get() == target) e.dead = true;
}

// Dead entries can linger until a sweep, and tweens added during an update sit in added_, so both
// lists are searched and the dead flag is tested.
bool TweenRunner::HasTarget(const LifeToken* target) const {
  for (auto& e : tweens_)
    if (e.target.get() == target && !e.dead) return true;
  for (auto& e : added_)
    if (e.target.get() == target && !e.dead) return true;
  return false;
}

// A tween that ends in Update still counts as active inside its own onComplete, since it is marked
// dead only after Advance returns.
bool TweenRunner::IsActive(TweenId id) const {
  for (auto& e : tweens_)
    if (e.id == id && !e.dead) return true;
  for (auto& e : added_)
    if (e.id == id && !e.dead) return true;
  return false;
}

// ---- Transform tweens ----

namespace {

// Builds the two callbacks from a getter, a setter and a mixing function. Begin stores the start
// value and apply mixes from it, so the value lies behind a shared pointer that both closures
// hold.
template <class V, class Get, class Set, class Mix>
TweenId TweenValue(GameObject& o, V to, float duration, TweenOptions options, Get get, Set set, Mix mix) {
  auto from = std::make_shared<V>();
  GameObject* obj = &o;
  return o.world().tweens().Add(
      o.Life(), duration, std::move(options), [obj, from, get] { *from = get(*obj); },
      [obj, from, to, set, mix](float k) { set(*obj, mix(*from, to, k)); });
}

// Progress outside 0 to 1 must carry through for the overshooting curves: from 0 to 10 with k =
// 1.1 gives 11.
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float k) { return a + (b - a) * k; }
float LerpUnclamped(float a, float b, float k) { return a + (b - a) * k; }

// One axis of a local vector of the transform; the other two are left as they are each frame.
TweenId TweenAxis(GameObject& o, int axis, float to, float duration, TweenOptions options,
                  Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
  return TweenValue(
      o, to, duration, std::move(options), [axis, get](GameObject& x) { return (x.transform().*get)()[axis]; },
      [axis, get, set](GameObject& x, float v) {
        // The whole vector is read again each frame, so tweens on different axes can run side by
        // side without undoing each other.
        Vec3 p = (x.transform().*get)();
        p[axis] = v;
        (x.transform().*set)(p);
      },
      [](float a, float b, float k) { return LerpUnclamped(a, b, k); });
}

}  // namespace

TweenId TweenLocalPosition(GameObject& o, Vec3 to, float duration, TweenOptions options) {
  return TweenValue(
      o, to, duration, std::move(options), [](GameObject& x) { return x.transform().localPosition(); },
      [](GameObject& x, Vec3 v) { x.transform().SetLocalPosition(v); },
      [](Vec3 a, Vec3 b, float k) { return LerpUnclamped(a, b, k); });
}

TweenId TweenLocalPositionAxis(GameObject& o, int axis, float to, float duration, TweenOptions options) {
  return TweenAxis(o, axis, to, duration, std::move(options), &Transform::localPosition, &Transform::SetLocalPosition);
}

// The target angles become one rotation and slerp takes the shorter way round: from no rotation,
// 270 degrees about an axis turns 90 degrees the other way. The result is normalized to keep it a
// unit quaternion.
TweenId TweenLocalRotation(GameObject& o, Vec3 toEuler, float duration, TweenOptions options) {
  Quat to = FromEuler(toEuler);
  return TweenValue(
      o, to, duration, std::move(options), [](GameObject& x) { return x.transform().localRotation(); },
      [](GameObject& x, Quat q) { x.transform().SetLocalRotation(q); },
      [](Quat a, Quat b, float k) { return glm::normalize(glm::slerp(a, b, k)); });
}

TweenId TweenLocalScale(GameObject& o, Vec3 to, float duration, TweenOptions options) {
  return TweenValue(
      o, to, duration, std::move(options), [](GameObject& x) { return x.transform().localScale(); },
      [](GameObject& x, Vec3 v) { x.transform().SetLocalScale(v); },
      [](Vec3 a, Vec3 b, float k) { return LerpUnclamped(a, b, k); });
}

TweenId TweenLocalScaleAxis(GameObject& o, int axis, float to, float duration, TweenOptions options) {
  return TweenAxis(o, axis, to, duration, std::move(options), &Transform::localScale, &Transform::SetLocalScale);
}

// The target only supplies the life token; get and set reach the value themselves and must stay
// valid as long as that token is alive.
TweenId TweenFloat(World& world, const Trackable& target, std::function<float()> get,
                   std::function<void(float)> set, float to, float duration, TweenOptions options) {
  auto from = std::make_shared<float>(0);
  return world.tweens().Add(
      target.Life(), duration, std::move(options), [from, get] { *from = get(); },
      [from, to, set](float k) { set(*from + (to - *from) * k); });
}

// ---- Shakes ----

std::vector<Vec3> ShakePoints(Random& random, const ShakeSettings& s) {
  // With the default vibrato of 10 and a duration of 1 this is 10, giving 11 points: zero, nine
  // swings, zero. The minimum of 2 leaves one swing even in a very short shake.
  int count = std::max(2, static_cast<int>(s.vibrato * s.duration));
  std::vector<Vec3> points;
  points.reserve(count + 1);
  points.push_back(Vec3(0));
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 1; i < count; ++i) {
    // Each swing heads roughly opposite the last one, off by up to `randomness` degrees.
    if (i > 1) angle += 180.0f + random.Range(-s.randomness, s.randomness);
    // For a count of 10 the swings shrink from 0.9 of the strength at i = 1 to 0.1 at i = 9.
    float fade = s.fadeOut ? static_cast<float>(count - i) / count : 1.0f;
    // The right-hand turn tilts the offset about kUp first, then the swing angle spins it about
    // kForward. Rotations keep the length, so the strength is unaffected.
    Quat turn = AngleAxis(angle, kForward) * AngleAxis(random.Range(-s.randomness, s.randomness), kUp);
    points.push_back(turn * Vec3(s.strength * fade, 0, 0));
  }
  points.push_back(Vec3(0));
  return points;
}

Vec3 SampleShake(const std::vector<Vec3>& points, float t) {
  if (points.size() < 2) return Vec3(0);
  float x = Clamp01(t) * static_cast<float>(points.size() - 1);
  // At t = 1, x equals the last index; capping i one below it keeps i + 1 in range and gives a
  // fraction of 1, the last point. With 11 points, t = 0.25 gives x = 2.5, halfway between points
  // 2 and 3.
  size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
  return LerpUnclamped(points[i], points[i + 1], x - static_cast<float>(i));
}

// The points are drawn at the call, the start position only when the delay is over. The caller's
// ease is replaced by Linear so that the swings are evenly spaced in time. Each frame writes start
// plus offset, which overwrites other changes to the local position while the shake runs.
TweenId ShakePosition(GameObject& o, ShakeSettings s, TweenOptions options) {
  auto points = std::make_shared<std::vector<Vec3>>(ShakePoints(o.world().random(), s));
  auto start = std::make_shared<Vec3>();
  GameObject* obj = &o;
  options.ease = Ease::Linear;
  return o.world().tweens().Add(
      o.Life(), s.duration, std::move(options), [obj, start] { *start = obj->transform().localPosition(); },
      [obj, start, points](float k) { obj->transform().SetLocalPosition(*start + SampleShake(*points, k)); });
}

// Works like ShakePosition, with the sampled offsets read as Euler degrees. The offset is
// multiplied on the right, so it turns about the object's own axes at the start rotation.
TweenId ShakeRotation(GameObject& o, ShakeSettings s, TweenOptions options) {
  auto points = std::make_shared<std::vector<Vec3>>(ShakePoints(o.world().random(), s));
  auto start = std::make_shared<Quat>();
  GameObject* obj = &o;
  options.ease = Ease::Linear;
  return o.world().tweens().Add(
      o.Life(), s.duration, std::move(options), [obj, start] { *start = obj->transform().localRotation(); },
      [obj, start, points](float k) {
        obj->transform().SetLocalRotation(*start * FromEuler(SampleShake(*points, k)));
      });
}

}  // namespace platform
