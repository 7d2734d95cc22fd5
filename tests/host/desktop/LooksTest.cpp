// What the menu needs of the window: a material's emission map glows, of two full-window cameras
// the higher depth is the one seen whatever their order, and a UI element turned about z is drawn
// turned about its pivot. A camera over part of the window clears only its part. A figure looks
// the same moving (its parts put together every frame) as standing (merged into the still geometry).
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"
#include "DesktopScene.h"
#include "WindowSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(WindowLooks, AFigureLooksTheSameMovingAsStanding) {
  auto fur = std::make_shared<platform::Material>("Fur");
  fur->mainTexture = Flat("Fur", {0.9f, 0.6f, 0.3f, 1});
  fur->mainTextureScale = {2, 1};
  auto glowing = std::make_shared<platform::Material>("Glowing");
  glowing->mainTexture = Flat("Eye", {0.3f, 0.5f, 0.9f, 1});
  glowing->SetTexture("_EmissionMap", Flat("Glow", {1, 1, 1, 1}));
  // Parts of all kinds: plain, textured and glowing, a model, a two-sided plane, turned and scaled.
  auto build = [&](platform::World& world, platform::Vec3 at) {
    AddCamera(world, {0, 1.5f, -6}, {0.1f, 0.1f, 0.2f, 1})->transform().LookAt({0, 0.8f, 0});
    AddShape(world, "cube", {0, -0.1f, 0}, 1, Color::White())->transform().SetLocalScale({20, 0.2f, 20});
    platform::GameObject* root = world.CreateObject("Figure");
    root->transform().SetPosition(at);
    auto part = [&](const char* shape, platform::Vec3 position, Color color) {
      platform::GameObject* o = world.CreateObject(shape, root);
      o->transform().SetLocalPosition(position);
      auto* renderer = o->AddComponent<platform::MeshRenderer>();
      renderer->shape = shape;
      renderer->color = color;
      return o;
    };
    part("capsule", {0, 1, 0}, {0.6f, 0.2f, 0.7f, 1})->transform().SetLocalScale({0.6f, 1, 0.5f});
    part("sphere", {0, 2, 0}, Color::White())->GetComponent<platform::MeshRenderer>()->material = fur;
    platform::GameObject* head = part("cube", {0.6f, 1.8f, 0}, Color::White());
    head->GetComponent<platform::MeshRenderer>()->mesh = "models/Mom.gltf#Head";
    head->transform().SetLocalScale({0.4f, 0.45f, 0.4f});
    platform::GameObject* eye = part("sphere", {-0.5f, 1.8f, -0.2f}, Color::White());
    eye->GetComponent<platform::MeshRenderer>()->material = glowing;
    eye->transform().SetLocalScale(platform::Vec3(0.3f));
    platform::GameObject* apron = part("plane", {0, 1, -0.3f}, {0.9f, 0.9f, 0.3f, 1});
    apron->transform().SetEulerAngles({-90, 20, 0});
    apron->transform().SetLocalScale({0.05f, 1, 0.08f});
    return root;
  };
  const platform::Vec3 here(0.3f, 0, 0), there(0.3f, 0, 0.4f);
  // Moving every frame to and fro, so it never settles; which end it was drawn at depends on the
  // count of frames, so it is held against both.
  platform::World moving;
  platform::GameObject* figure = build(moving, here);
  RgbaImage drawnMoving = Shoot(moving, CATGAME_ASSETS_DIR, [&](platform::World&, int frame) {
    figure->transform().SetPosition(frame % 2 ? there : here);
  }, 0.6);
  ASSERT_EQ(drawnMoving.width, 1280);
  int fewest = 1280 * 720;
  for (platform::Vec3 at : {here, there}) {
    platform::World standing;
    build(standing, at);
    RgbaImage drawnStanding = Shoot(standing, CATGAME_ASSETS_DIR, nullptr, 0.6);
    ASSERT_EQ(drawnStanding.width, 1280);
    int differ = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const uint8_t *a = drawnMoving.At(x, y), *b = drawnStanding.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12) ++differ;
      }
    fewest = std::min(fewest, differ);
  }
  EXPECT_LT(fewest, 200) << "pixels that differ between the moving figure and the standing one";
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

// A first camera over the left half clears that half to its colour, and the window's right half
// to the window's own dark grey, with the sun's shadows and without.
TEST_F(WindowLooks, ACameraOverPartOfTheWindowClearsOnlyItsPart) {
  for (bool shadows : {true, false}) {
    SCOPED_TRACE(shadows ? "with shadows" : "without");
    shadows_ = shadows;
    platform::World world;
    platform::Camera* camera = AddCamera(world, {0, 0, -10}, {0.9f, 0.1f, 0.1f, 1});
    camera->viewportSize = {0.5f, 1};
    AddShape(world, "cube", {0, 0, 0}, 1, Color::White());
    RgbaImage image = Shoot(world);
    ASSERT_EQ(image.width, 1280);
    const uint8_t* left = image.At(100, 360);
    const uint8_t* right = image.At(1100, 360);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 60);
    for (int c = 0; c < 3; ++c) EXPECT_LT(right[c], 40) << "channel " << c;
  }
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
