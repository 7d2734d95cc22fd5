// What the menu needs of the window: a material's emission map glows, of two full-window cameras
// the higher depth is the one seen whatever their order, and a UI element turned about z is drawn
// turned about its pivot.
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"
#include "DesktopScene.h"
#include "WindowSuite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

namespace host::testing {
namespace {

using platform::Color;
using platform::Vec2;

class WindowLooks : public WindowSuite {};

std::shared_ptr<platform::Texture> Flat(const char* name, Color c) {
  auto t = std::make_shared<platform::Texture>(name);
  t->color = c;
  return t;
}

TEST_F(WindowLooks, AnEmissionMapMakesTheSameMaterialBrighter) {
  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  auto plain = std::make_shared<platform::Material>("Plain");
  plain->mainTexture = Flat("Fur", {0.5f, 0.3f, 0.1f, 1});
  auto glowing = std::make_shared<platform::Material>("Glowing");
  glowing->mainTexture = plain->mainTexture;
  glowing->SetTexture("_EmissionMap", Flat("Glow", {1, 1, 1, 1}));
  AddShape(world, "cube", {-2, 0, 0}, 2, Color::White())->GetComponent<platform::MeshRenderer>()->material = plain;
  AddShape(world, "cube", {2, 0, 0}, 2, Color::White())->GetComponent<platform::MeshRenderer>()->material = glowing;
  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  const uint8_t* left = image.At(515, 360);
  const uint8_t* right = image.At(765, 360);
  EXPECT_GT(left[0], left[2]) << "the plain cube shows its texture's colour";
  for (int c = 0; c < 3; ++c) EXPECT_GT(right[c], left[c] + 30) << "channel " << c;
}

TEST_F(WindowLooks, OfTwoFullWindowCamerasTheHigherDepthIsSeenWhateverTheirOrder) {
  platform::World world;
  for (auto [name, depth, colour] : {std::tuple{"First", 3.0f, Color{1, 0, 0, 1}},
                                     std::tuple{"Second", 2.0f, Color{0, 1, 0, 1}}}) {
    platform::GameObject* o = world.CreateObject(name);
    auto* camera = o->AddComponent<platform::Camera>();
    camera->depth = depth;
    camera->backgroundColor = colour;
  }
  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  const uint8_t* p = image.At(640, 360);
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[1], 16);
}

TEST_F(WindowLooks, AUiElementTurnedAboutZIsDrawnTurnedAboutItsPivot) {
  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  platform::GameObject* canvas = AddCanvas(world);
  // A spoke from (960, 540) to the right, turned a quarter counter-clockwise: it points up.
  platform::GameObject* spoke = AddPanel(world, canvas, "Spoke", {960, 540}, {300, 40}, {1, 1, 0, 1});
  spoke->GetComponent<platform::RectTransform>()->pivot = {0, 0.5f};
  spoke->transform().SetLocalEulerAngles({0, 0, 90});
  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  auto at = [&](Vec2 canvasPoint) {
    Vec2 p = canvasPoint / Vec2(1920, 1080) * Vec2(1280, 720);
    return image.At(static_cast<int>(p.x), 719 - static_cast<int>(p.y));
  };
  const uint8_t* up = at({960, 780});
  EXPECT_GT(up[0], 240);
  EXPECT_GT(up[1], 240);
  const uint8_t* right = at({1200, 540});
  EXPECT_LT(right[0], 16) << "where the upright spoke would be";
}

}  // namespace
}  // namespace host::testing
