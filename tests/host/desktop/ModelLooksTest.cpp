// A MeshRenderer that names a model draws the model, not its shape: in the model's own colours
// times the renderer's, lit like the shapes, alone and once merged into the static geometry.
#include "DesktopScene.h"
#include "WindowSuite.h"

#include <gtest/gtest.h>

namespace host::testing {
namespace {

using platform::Color;

class WindowModels : public WindowSuite {};

platform::GameObject* AddModel(platform::World& world, const char* mesh, platform::Vec3 position, Color color) {
  platform::GameObject* o = AddShape(world, "cube", position, 2, color);
  o->GetComponent<platform::MeshRenderer>()->mesh = mesh;
  return o;
}

TEST_F(WindowModels, AShippingModelIsDrawnWhereItStandsInItsColoursTimesTheRenderers) {
  // The apple of the kitchen: red, round, filling the unit box; two of them, one dimmed.
  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 0.6f, 1});
  AddModel(world, "models/Items.gltf#Apple", {-2, 0, 0}, Color::White());
  AddModel(world, "models/Items.gltf#Apple", {2, 0, 0}, {0.35f, 0.35f, 0.35f, 1});
  // A few frames draw each object alone; after a second they are merged into the static geometry.
  for (double seconds : {0.1, 1.0}) {
    RgbaImage image = Shoot(world, CATGAME_ASSETS_DIR, nullptr, seconds);
    ASSERT_EQ(image.width, 1280);
    const uint8_t* left = image.At(515, 370);
    const uint8_t* right = image.At(765, 370);
    const uint8_t* between = image.At(640, 370);
    const uint8_t* corner = image.At(462, 306);  // inside the unit cube's square, outside the round apple
    EXPECT_GT(left[0], left[1] + 60) << seconds << " s: the apple shows its own red";
    EXPECT_GT(left[0], left[2] + 60) << seconds << " s";
    EXPECT_GT(right[0], 20) << seconds << " s: the dimmed apple is still drawn";
    EXPECT_LT(right[0] + 40, left[0]) << seconds << " s: ... in its renderer's darker colour";
    EXPECT_LT(between[0], 10) << seconds << " s: nothing between them";
    EXPECT_GT(between[2], 140) << seconds << " s";
    EXPECT_GT(corner[2], 140) << seconds << " s: the model's outline, not the cube's";
  }
}

}  // namespace
}  // namespace host::testing
