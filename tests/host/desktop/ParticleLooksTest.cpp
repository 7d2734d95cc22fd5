// A particle effect in the window: soft round puffs blended over what lies behind them, scattered
// the same way on every run.
#include "host/desktop/Png.h"
#include "platform/ui/ParticleSystem.h"
#include "DesktopScene.h"
#include "WindowSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace host::testing {
namespace {

class WindowParticles : public WindowSuite {};

// A white effect playing in front of the camera over a black sky.
void BuildBurst(platform::World& world) {
  AddCamera(world, {0, 1, -4}, {0, 0, 0, 1})->transform().LookAt({0, 1, 0});
  platform::GameObject* o = world.CreateObject("Puff");
  o->transform().SetPosition({0, 1, 0});
  auto* effect = o->AddComponent<platform::ParticleSystem>();
  effect->duration = 5;
  effect->loop = true;
}

int Brightness(const RgbaImage& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return p[0] + p[1] + p[2];
}

TEST_F(WindowParticles, PuffsAreSoftRoundAndTheSameOnEveryRun) {
  platform::World world, again;
  BuildBurst(world);
  BuildBurst(again);
  RgbaImage image = Shoot(world);
  RgbaImage second = Shoot(again);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(second.width, 1280);
  EXPECT_TRUE(image.pixels == second.pixels) << "the scatter does not depend on where the effect lies in memory";

  // A bright core that fades out to the rims.
  int brightest = 0;
  std::vector<int> levels;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (int b = Brightness(image, x, y); b > 12) {
        brightest = std::max(brightest, b);
        levels.push_back(b);
      }
  ASSERT_GT(levels.size(), 400u) << "the effect is drawn";
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 4, levels.end());
  EXPECT_LT(levels[levels.size() / 4], brightest / 2) << "its edges fade rather than stop as flat squares";
  EXPECT_GT(brightest, 400) << "its core is bright";
}

}  // namespace
}  // namespace host::testing
