/*
 * Builds and converts rotations, and steps or blends vectors and numbers toward a target. Public
 * angles are in degrees and turn into radians through kDeg just before the trigonometry. Blends
 * pass their fraction through Clamp01, so they stop at the end values, and RotateTowards rests on
 * Angle and Slerp.
 */
#include "platform/core/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-8 rounds to exactly 360
  // when added, which the next check turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg, glm::normalize(axis)); }

Quat FromEuler(Vec3 d) {
  // Y * X * Z, each a turn about a unit axis; axes with no angle cost nothing (Rotate({0, y, 0})
  // runs for thousands of objects each frame).
  Quat q = Identity();
  if (d.y != 0) {
    float h = d.y * kDeg * 0.5f;
    q = Quat(std::cos(h), 0, std::sin(h), 0);
  }
  if (d.x != 0) {
    float h = d.x * kDeg * 0.5f;
    q = q * Quat(std::cos(h), std::sin(h), 0, 0);
  }
  if (d.z != 0) {
    float h = d.z * kDeg * 0.5f;
    q = q * Quat(std::cos(h), 0, 0, std::sin(h));
  }
  return q;
}

Vec3 ToEuler(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  float m02 = m[2][0], m12 = m[2][1], m22 = m[2][2];
  float m10 = m[0][1], m11 = m[1][1], m00 = m[0][0], m20 = m[0][2];
  // m12 is minus the sine of x. Rounding can push it just past 1, where asin gives NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Near straight up or down, y and z turn about the same axis, so z is set to 0 and y carries
    // the whole turn.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Repeat360(x / kDeg), Repeat360(y / kDeg), Repeat360(z / kDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs; the result is 0 to 180. The min keeps rounding
  // from pushing acos out of its domain.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) / kDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 1e-6f) return to;
  // With 90 degrees to go and a maximum of 30, t is 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  // Landing exactly on the target avoids overshoot; the zero test guards the division when
  // maxDelta is negative.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
Vec3 Normalized(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-12f ? v / l : Vec3(0);
}

std::string ToString(Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace platform
