#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// RGBA, each 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axes: +x right, +y up, +z forward.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Euler angles in degrees, applied z, then x, then y.
Quat FromEuler(Vec3 degrees);
// Each angle in 0..360.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation whose forward is `forward` and whose up leans toward `up`; identity for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Spherical interpolation, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Lerp(float a, float b, float t);
float Clamp01(float v);
float Distance(Vec3 a, Vec3 b);
float SqrMagnitude(Vec3 v);
Vec3 Normalized(Vec3 v);  // zero stays zero

// Normalises an angle into 0..360.
float Repeat360(float degrees);

std::string ToString(Vec3 v);  // "(1.00, 2.00, 3.00)"

}  // namespace platform
