/*
 * Pins down the pure decisions behind the desktop shadows, without opening a window: where the
 * sun's region lies, what counts as a roof over the camera, and whether shadows start switched on.
 * The region test feeds one eye, view direction and sun through the fit and probes the resulting
 * matrix with world points. The other two walk tables of cases, each row naming itself when it
 * fails.
 */
#include "host/desktop/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace host::testing {
namespace {

using platform::Vec3;
using platform::Vec4;

// Points the way the light travels, downward, so subtracting it from a point moves toward the sun.
const Vec3 kSun = platform::Normalized(Vec3(-0.35f, -1.0f, 0.45f));

TEST(ShadowRegion, CoversWhatTheCameraLooksAtAndKeepsItsKeyWithinAStep) {
  const Vec3 eye(3, 1, -2), forward(0, 0, 1);
  ShadowRegion region = FitShadowRegion(eye, forward, kSun, 24, 40);
  // Drops w without dividing by it, which is right only while the matrix is a parallel projection
  // that leaves w at 1.
  auto lookup = [&region](Vec3 p) { return Vec3(region.lookup * Vec4(p, 1)); };
  // The floor at the eye's feet and a few metres ahead fall inside the map.
  for (Vec3 p : {Vec3(3, 0, -2), Vec3(3, 0, 6), Vec3(-4, 0, 3)}) {
    Vec3 t = lookup(p);
    EXPECT_GT(t.x, 0);
    EXPECT_LT(t.x, 1);
    EXPECT_GT(t.y, 0);
    EXPECT_LT(t.y, 1);
    EXPECT_GT(t.z, 0);
    EXPECT_LT(t.z, 1);
  }
  // More than half away from the middle means x is below 0 or above 1.
  EXPECT_GT(std::abs(lookup({60, 0, 0}).x - 0.5f), 0.5f) << "far off, outside";
  // Along the sun's ray, nearer the sun reads nearer.
  EXPECT_LT(lookup(Vec3(3, 0, -2) - kSun * 2.0f).z, lookup({3, 0, -2}).z);
  EXPECT_NEAR(lookup(Vec3(3, 0, -2) - kSun * 2.0f).x, lookup({3, 0, -2}).x, 1e-5f);

  EXPECT_EQ(FitShadowRegion(eye + Vec3(0.2f, 0, 0.1f), forward, kSun, 24, 40).key, region.key)
      << "a small step keeps the kept depth";
  // 6 along x is about 4.7 across the light, more than one of the region's 3-unit steps.
  EXPECT_NE(FitShadowRegion(eye + Vec3(6, 0, 0), forward, kSun, 24, 40).key, region.key);
}

TEST(RoofOver, IsTheLowestWideBoxRightAboveTheEye) {
  // Infinity stands for no roof; otherwise the answer is the box's underside, 3 rather than 3.1.
  const float open = std::numeric_limits<float>::infinity();
  const Vec3 eye(0, 1, 0);
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    float roof;
  } cases[] = {
      {"nothing above", {{{-5, -0.1f, -5}, {5, 0, 5}}}, open},
      {"a ceiling", {{{-5, 3, -5}, {5, 3.1f, 5}}}, 3},
      {"the lower of two", {{{-5, 6, -5}, {5, 6.1f, 5}}, {{-5, 3, -5}, {5, 3.1f, 5}}}, 3},
      {"a lamp is not a roof", {{{-0.3f, 2.5f, -0.3f}, {0.3f, 2.9f, 0.3f}}}, open},
      {"a ceiling beside the eye", {{{2, 3, -5}, {9, 3.1f, 5}}}, open},
      {"the floor under the eye", {{{-5, 0.5f, -5}, {5, 0.9f, 5}}}, open},
  };
  for (const Case& c : cases) EXPECT_EQ(RoofOver(eye, c.boxes.data(), c.boxes.size()), c.roof) << c.what;
}

TEST(ShadowsByDefault, OffOnlyForASoftwareRendererOnOneThread) {
  struct Case {
    const char* renderer;
    const char* threads;
    // Decides only when the thread setting is null or empty: "1" turns llvmpipe's shadows off even
    // with 8 cores.
    unsigned cores;
    bool on;
  } cases[] = {
      {"Mesa Intel(R) UHD Graphics 620", nullptr, 1, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 8, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "2", 8, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "1", 8, false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 1, false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "", 1, false},
      {"softpipe", nullptr, 8, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShadowsByDefault(c.renderer, c.threads, c.cores), c.on) << c.renderer << " " << (c.threads ? c.threads : "-");
}

}  // namespace
}  // namespace host::testing
