/*
 * Draws numbers and points from one seeded generator, whose state advances with each draw.
 */
#include "platform/core/Random.h"

namespace platform {

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits since max - min can overflow int. Range(2, 5) has span 3, draws 0 to 2 and
  // returns 2 to 4.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(engine_(span)));
}

float Random::Value() {
  // 24 bits over [0, 2^24], so both ends can come out.
  uint32_t v = engine_(uint32_t{(1u << 24) + 1});
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the cube's corners are redrawn, which keeps the spread even.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace platform
