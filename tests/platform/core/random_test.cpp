// Seeded random on pcg: integer ranges exclude the upper bound, float ranges include both ends.

#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(RandomNumbers, AnIntegerRangeExcludesItsUpperBound) {
  Random r(42);
  std::set<int> seen;
  // With only five possible values, 2000 draws leave practically no chance of missing one, so the
  // set comparison below checks that both 10 and 14 come up.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(10, 15);  // the reward wheel's turns: 10..15 exclusive
    ASSERT_GE(v, 10);
    ASSERT_LT(v, 15);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14}));
  // An empty or reversed range gives back its first argument: 3 for (3, 3) and 5 for (5, 2).
  EXPECT_EQ(r.Range(3, 3), 3);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    int v = r.Range(-3, 0);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 0);
  }
  // The width of this range is 2^32 - 1, which overflows a signed int, so it has to be computed in
  // an unsigned or wider type.
  int big = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(big, std::numeric_limits<int>::max());
}

TEST(RandomNumbers, AFloatRangeIncludesBothEnds) {
  Random r(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // The ends themselves come out: the value is drawn from 2^24 + 1 evenly spaced points.
  Random ends(1);
  bool sawMax = false, sawMin = false;
  // One end is one point in 16777217, so 200 million draws hit it about 12 times on average; the
  // loop stops once both have been seen.
  for (int i = 0; i < 200000000 && !(sawMax && sawMin); ++i) {
    float v = ends.Value();
    sawMax = sawMax || v == 1.0f;
    sawMin = sawMin || v == 0.0f;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomNumbers, APointInsideTheUnitSphereIsInsideIt) {
  Random r(3);
  Vec3 sum(0);
  for (int i = 0; i < 5000; ++i) {
    Vec3 p = r.InsideUnitSphere();
    ASSERT_LE(glm::dot(p, p), 1.0f);
    sum += p;
  }
  EXPECT_LT(glm::length(sum / 5000.0f), 0.05f) << "centred";
}

TEST(RandomNumbers, TheSameSeedGivesTheSameSequence) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Two seeds can agree on a single draw by chance, so one difference in 100 draws is enough.
    differs = differs || x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Value(), b.Value());
  EXPECT_EQ(a.SeedValue(), 5u);
}

TEST(RandomNumbers, TheWorldUsesOneGeneratorSeededFromItsOptions) {
  World w1(WorldOptions{.seed = 99}), w2(WorldOptions{.seed = 99});
  EXPECT_EQ(w1.random().SeedValue(), 99u);
  // The worlds draw in turn, so a generator shared between them would hand out successive values
  // and fail here.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(w1.random().Next(), w2.random().Next());
}

}  // namespace
}  // namespace platform
