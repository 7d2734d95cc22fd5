#pragma once

#include "platform/core/Math.h"

#include <pcg_random.hpp>

#include <cstdint>

namespace platform {

// One seeded generator per run.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  // min inclusive, max exclusive; returns min when max <= min.
  int Range(int min, int max);
  // Both ends included.
  float Range(float min, float max);
  // 0..1, both ends included.
  float Value();
  // A point inside the sphere of radius 1.
  Vec3 InsideUnitSphere();
  uint32_t Next() { return engine_(); }

 private:
  pcg32 engine_;
  uint64_t seed_ = 1;
};

}  // namespace platform
