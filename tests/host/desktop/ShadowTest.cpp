// The sun's shadow in the window: a box held up over a floor darkens the floor where the sun's ray
// through it lands, and nothing else; with shadows off the floor there is as bright as beside it;
// a ceiling over the camera does not put its room in the dark.
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "DesktopScene.h"
#include "WindowSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace host::testing {
namespace {

using platform::Color;
using platform::Vec3;
using platform::Vec4;

class WindowShadows : public WindowSuite {
 protected:
  // The floor's brightness at a world point, as the camera sees it in the picture.
  static int Brightness(const RgbaImage& image, const platform::Camera& camera, Vec3 at) {
    Vec4 clip = camera.ProjectionMatrix(1280.0f / 720.0f) * camera.ViewMatrix() * Vec4(at, 1);
    int x = static_cast<int>((clip.x / clip.w + 1) * 0.5f * 1280);
    int y = static_cast<int>((1 - clip.y / clip.w) * 0.5f * 720);
    EXPECT_TRUE(x >= 0 && x < 1280 && y >= 0 && y < 720) << at.x << " " << at.y << " " << at.z;
    const uint8_t* p = image.At(std::clamp(x, 0, 1279), std::clamp(y, 0, 719));
    return p[0] + p[1] + p[2];
  }

  RgbaImage ShootWith(platform::World& world, bool shadows) {
    shadows_ = shadows;
    return Shoot(world);
  }
};

// The sun's direction as the renderer lights with it.
const Vec3 kSun = platform::Normalized(Vec3(-0.35f, -1.0f, 0.45f));

struct Room {
  platform::Camera* camera;
  Vec3 under;   // where the box's shadow falls on the floor
  Vec3 beside;  // floor in the sun
  Vec3 top;     // the box's own lit top
  Vec3 front;   // its side toward the camera, which the sun grazes
  platform::GameObject* box;
};

Room BuildRoom(platform::World& world, bool roofed) {
  platform::Camera* camera = AddCamera(world, {0, 5, -10}, {0.2f, 0.3f, 0.5f, 1});
  camera->transform().LookAt({0, 0.5f, 1});
  platform::GameObject* floor = AddShape(world, "cube", {0, -0.1f, 0}, 1, Color::White());
  floor->transform().SetLocalScale({30, 0.2f, 30});
  if (roofed) {
    platform::GameObject* ceiling = AddShape(world, "cube", {0, 6.05f, 0}, 1, Color::White());
    ceiling->transform().SetLocalScale({30, 0.1f, 30});
  }
  const Vec3 box(0, 2.5f, 0);
  platform::GameObject* object = AddShape(world, "cube", box, 1, {0.8f, 0.3f, 0.2f, 1});
  Room room{camera, box + kSun * (box.y / -kSun.y), {}, box + Vec3(0, 0.5f, 0), box + Vec3(0.2f, 0.1f, -0.5f), object};
  room.beside = room.under + Vec3(3, 0, 0);
  return room;
}

// Still things are merged and their shadows kept once they have stayed put a few frames; until
// then they are drawn, and cast, one by one.
TEST_F(WindowShadows, ABoxDarkensTheFloorUnderItOnlyWithShadowsOn) {
  for (auto [roofed, seconds] : {std::pair{false, 0.1}, std::pair{true, 0.1}, std::pair{false, 0.6}, std::pair{true, 0.6}}) {
    seconds_ = seconds;
    platform::World lit, unlit;
    Room room = BuildRoom(lit, roofed);
    BuildRoom(unlit, roofed);
    RgbaImage on = ShootWith(lit, true);
    RgbaImage off = ShootWith(unlit, false);
    ASSERT_EQ(on.width, 1280);
    ASSERT_EQ(off.width, 1280);
    SCOPED_TRACE(std::string(roofed ? "under a ceiling" : "under the open sky") + (seconds > 0.3 ? ", settled" : ""));
    int under = Brightness(on, *room.camera, room.under), beside = Brightness(on, *room.camera, room.beside);
    EXPECT_LT(under, beside - 60) << "the shadow falls where the sun's ray through the box meets the floor";
    EXPECT_NEAR(Brightness(off, *room.camera, room.under), Brightness(off, *room.camera, room.beside), 12);
    // What the sun reaches looks the same either way: the floor beside and the box's own faces.
    EXPECT_NEAR(beside, Brightness(off, *room.camera, room.beside), 6);
    for (Vec3 face : {room.top, room.front})
      EXPECT_NEAR(Brightness(on, *room.camera, face), Brightness(off, *room.camera, face), 6) << face.y;
  }
}

// Moved while it is drawn one by one, or once it has settled into the merged geometry and its
// shadow into the kept depth.
TEST_F(WindowShadows, AMovedBoxTakesItsShadowAlong) {
  for (auto [moveAfter, seconds] : {std::pair{1, 0.1}, std::pair{15, 0.6}}) {
    SCOPED_TRACE(moveAfter);
    seconds_ = seconds;
    platform::World world;
    Room room = BuildRoom(world, false);
    const Vec3 step(-4, 0, 0);
    RgbaImage image = Shoot(world, "assets", [&](platform::World&, int frame) {
      if (frame == moveAfter) room.box->transform().SetPosition(room.box->transform().position() + step);
    });
    ASSERT_EQ(image.width, 1280);
    int left = Brightness(image, *room.camera, room.under);
    int now = Brightness(image, *room.camera, room.under + step);
    EXPECT_LT(now, Brightness(image, *room.camera, room.beside) - 60);
    EXPECT_NEAR(left, Brightness(image, *room.camera, room.beside), 6) << "no shadow stays where the box was";
  }
}

}  // namespace
}  // namespace host::testing
