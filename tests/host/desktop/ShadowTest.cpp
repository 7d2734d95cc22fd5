// The sun's shadow in the window: a box held up over a floor darkens the floor where the sun's ray
// through it lands, and nothing else; with shadows off the floor there is as bright as beside it;
// a ceiling over the camera does not put its room in the dark; a shadow starts right at the foot of
// what stands on the floor, thin things too; a curved lit face does not shadow itself; a ceiling
// gets the light the floor throws back; a shadow's edge ramps rather than steps.
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/ShadowMap.h"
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

// Two boxes far apart: moved together while they are drawn one by one, each one's old shadow goes
// wherever in the map it was; the one alone in its part of the level moved once both are merged
// and their shadows kept: the other keeps its shadow, and the moved one's old shadow goes, while it
// is drawn on its own and once it has settled again somewhere else.
TEST_F(WindowShadows, BoxesFarApartEachTakeTheirShadowsAlongAndLeaveTheOthers) {
  struct Case {
    int moveAfter;
    double seconds;
    bool both;
  };
  for (const Case& c : {Case{1, 0.1, true}, Case{15, 0.6, false}, Case{15, 2.0, false}}) {
    SCOPED_TRACE(::testing::Message() << "moved after frame " << c.moveAfter << ", shot at " << c.seconds << " s");
    seconds_ = c.seconds;
    platform::World world;
    Room room = BuildRoom(world, false);
    const Vec3 apart(6, 0, 0);
    struct Box {
      platform::GameObject* object;
      Vec3 under;
      bool moves;
    };
    const Box boxes[] = {
        {room.box, room.under, c.both},
        {AddShape(world, "cube", room.box->transform().position() + apart, 1, {0.2f, 0.3f, 0.8f, 1}),
         room.under + apart, true},
    };
    const Vec3 step(-2, 0, 0);
    RgbaImage image = Shoot(world, "assets", [&](platform::World&, int frame) {
      if (frame != c.moveAfter) return;
      for (const Box& b : boxes)
        if (b.moves) b.object->transform().SetPosition(b.object->transform().position() + step);
    });
    ASSERT_EQ(image.width, 1280);
    const int sun = Brightness(image, *room.camera, room.beside + Vec3(0, 0, 2));
    for (const Box& b : boxes) {
      SCOPED_TRACE(b.object == room.box ? "the first box" : "the one apart");
      EXPECT_LT(Brightness(image, *room.camera, b.under + (b.moves ? step : Vec3(0))), sun - 60);
      if (b.moves) {
        EXPECT_NEAR(Brightness(image, *room.camera, b.under), sun, 6) << "no shadow stays where it was";
      }
    }
  }
}

// Once the level's shadows are kept, the camera moves the sun's region by whole steps across the
// light, each way and several at once: the picture is the one drawn afresh from where it ends up.
// Seen from high above, looking at where the region meets the floor, so that its edges are in the
// picture too.
TEST_F(WindowShadows, AfterTheRegionStepsTheShadowsAreAsDrawnAfresh) {
  seconds_ = 0.8;
  // The region stands 0.3 of its side ahead of the eye and reaches the floor along the sun: the
  // camera looks at that spot, along the ground the way the sun's ray takes there.
  const Vec3 eye(0, 20, 0);
  const Vec3 ground = platform::Normalized(Vec3(kSun.x, 0, kSun.z));
  const Vec3 target = eye + ground * 7.2f + kSun * (eye.y / -kSun.y);
  auto build = [&](platform::World& world, Vec3 at) {
    platform::Camera* camera = AddCamera(world, at, {0.2f, 0.3f, 0.5f, 1});
    camera->transform().LookAt(at + (target - eye));
    AddShape(world, "cube", {0, -0.1f, 0}, 1, Color::White())->transform().SetLocalScale({120, 0.2f, 120});
    // Boxes all over, so every strip the region takes in holds shadows.
    for (int x = -20; x <= 20; x += 4)
      for (int z = -20; z <= 20; z += 4)
        AddShape(world, "cube", target + Vec3(static_cast<float>(x), 1.5f, static_cast<float>(z)), 1,
                 {0.8f, 0.3f, 0.2f, 1});
    return camera;
  };
  // The region's two axes across the light, as it steps along them.
  const Vec3 across = platform::Normalized(glm::cross(Vec3(0, 1, 0), kSun));
  const Vec3 up = glm::cross(kSun, across);
  for (auto [ax, ay] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}, std::pair{3, -2}}) {
    SCOPED_TRACE(::testing::Message() << ax << ", " << ay << " steps");
    const Vec3 moved = eye + (across * static_cast<float>(ax) + up * static_cast<float>(ay)) * 3.0f;
    platform::World stepping, fresh;
    platform::Camera* camera = build(stepping, eye);
    build(fresh, moved);
    const Vec3 forward = camera->transform().forward();
    const ShadowRegion before = FitShadowRegion(eye, forward, kSun, 24, 40);
    const ShadowRegion after = FitShadowRegion(moved, forward, kSun, 24, 40);
    ASSERT_EQ(after.steps[0] - before.steps[0], ax);
    ASSERT_EQ(after.steps[1] - before.steps[1], ay);
    ASSERT_EQ(after.steps[2], before.steps[2]);
    RgbaImage a = Shoot(stepping, "assets", [&](platform::World&, int frame) {
      if (frame == 15) camera->transform().SetPosition(moved);
    });
    RgbaImage b = Shoot(fresh);
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    int differ = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const uint8_t *p = a.At(x, y), *q = b.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12) ++differ;
      }
    EXPECT_LT(differ, 200) << "pixels unlike the picture drawn afresh";
  }
}

// The floor just past the foot of a box standing on it, on the side away from the sun, lies in
// its shadow: for a tall box and for one as thin as a shoe's sole, drawn one by one and merged.
TEST_F(WindowShadows, AShadowStartsAtTheFootOfWhatStandsOnTheFloor) {
  for (auto [height, seconds] : {std::pair{1.0f, 0.1}, std::pair{0.1f, 0.1}, std::pair{0.1f, 0.6}}) {
    SCOPED_TRACE(::testing::Message() << height << " high, " << seconds << " s");
    seconds_ = seconds;
    platform::World world;
    platform::Camera* camera = AddCamera(world, {1.5f, 2.5f, 3}, {0.2f, 0.3f, 0.5f, 1});
    camera->transform().LookAt({0, 0, 0.5f});
    AddShape(world, "cube", {0, -0.1f, 0}, 1, Color::White())->transform().SetLocalScale({30, 0.2f, 30});
    AddShape(world, "cube", {0, height / 2, 0}, 1, {0.8f, 0.3f, 0.2f, 1})->transform().SetLocalScale({1, height, 1});
    RgbaImage image = Shoot(world);
    ASSERT_EQ(image.width, 1280);
    // The sun comes from -z, so the box shades the floor past its +z face: 3 cm past it the ray
    // to the sun meets the face 7 cm up.
    const int sunlit = Brightness(image, *camera, {1.5f, 0, 0.53f});
    EXPECT_LT(Brightness(image, *camera, {0, 0, 0.53f}), sunlit - 60) << "no lit gap at its foot";
    EXPECT_LT(Brightness(image, *camera, {-0.3f, 0, 0.52f}), sunlit - 60);
  }
}

// Where the sun faces a head or a leg as small as Mom's, the shape looks as it does without
// shadows: its own depth in the map does not speckle it.
TEST_F(WindowShadows, ACurvedLitFaceDoesNotShadowItself) {
  struct Case {
    const char* shape;
    const char* model;
    Vec3 scale;
  };
  for (const Case& c : {Case{"sphere", "", Vec3(0.3f)}, Case{"sphere", "models/Mom.gltf#Head", {0.28f, 0.3f, 0.28f}},
                        Case{"capsule", "models/Mom.gltf#Leg", {0.12f, 0.34f, 0.12f}}}) {
    SCOPED_TRACE(*c.model ? c.model : c.shape);
    platform::World lit, unlit;
    const Vec3 at(0, 1, 0);
    for (platform::World* world : {&lit, &unlit}) {
      // Looking at it from half way between the sun and its side, over nothing else.
      const Vec3 aside = platform::Normalized(Vec3(-kSun.z, 0, kSun.x));
      AddCamera(*world, at + platform::Normalized(aside - kSun) * 1.2f, {0.2f, 0.3f, 0.5f, 1})->transform().LookAt(at);
      platform::GameObject* o = AddShape(*world, c.shape, at, 1, {0.96f, 0.8f, 0.68f, 1});
      o->transform().SetLocalScale(c.scale);
      o->GetComponent<platform::MeshRenderer>()->mesh = c.model;
    }
    RgbaImage on = ShootWith(lit, true), off = ShootWith(unlit, false);
    ASSERT_EQ(on.width, 1280);
    ASSERT_EQ(off.width, 1280);
    // Where the sun lights it well (the sky behind is far darker), nothing may be darker with shadows.
    int worst = 0, x = 0, y = 0, sunlit = 0;
    for (int py = 0; py < 720; ++py)
      for (int px = 0; px < 1280; ++px) {
        const uint8_t *a = on.At(px, py), *b = off.At(px, py);
        if (b[0] + b[1] + b[2] < 420) continue;
        ++sunlit;
        if (int d = (b[0] + b[1] + b[2]) - (a[0] + a[1] + a[2]); d > worst) worst = d, x = px, y = py;
      }
    EXPECT_GT(sunlit, 2000);
    EXPECT_LT(worst, 24) << "darker than without shadows at " << x << ", " << y;
  }
}

// A white ceiling gets the floor's bounce: lighter than the white floor where only the sky lights it.
TEST_F(WindowShadows, ACeilingIsLighterThanTheFloorInTheShade) {
  platform::World world;
  platform::Camera* camera = AddCamera(world, {0, 1.5f, -5}, {0.2f, 0.3f, 0.5f, 1});
  camera->transform().LookAt({0, 1.5f, 0});
  AddShape(world, "cube", {0, -0.1f, 0}, 1, Color::White())->transform().SetLocalScale({30, 0.2f, 30});
  AddShape(world, "cube", {0, 3.05f, 0}, 1, Color::White())->transform().SetLocalScale({30, 0.1f, 30});
  AddShape(world, "cube", {0, 1, 0}, 1, Color::White())->transform().SetLocalScale({1.5f, 0.1f, 1.5f});
  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  const Vec3 shade = Vec3(0, 0.95f, 0) + kSun * (0.95f / -kSun.y);  // under the table top
  const int floorInShade = Brightness(image, *camera, shade);
  EXPECT_LT(floorInShade, Brightness(image, *camera, {2, 0, 0.5f}) - 60) << "the table shades the floor";
  EXPECT_GT(Brightness(image, *camera, {0, 3, 1}), floorInShade + 20);
}

// A shadow's edge ramps over a couple of centimetres rather than stepping from shade to sun.
TEST_F(WindowShadows, AShadowsEdgeIsSoft) {
  platform::World world;
  Room room = BuildRoom(world, false);
  // Close over the edge that the box's lower +x edge throws.
  const Vec3 edge(room.under.x + 0.675f, 0, room.under.z);
  room.camera->transform().SetPosition(edge + Vec3(0, 1.2f, -1.2f));
  room.camera->transform().LookAt(edge);
  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  const int shade = Brightness(image, *room.camera, edge - Vec3(0.2f, 0, 0));
  const int sun = Brightness(image, *room.camera, edge + Vec3(0.2f, 0, 0));
  ASSERT_LT(shade, sun - 60);
  int between = 0;
  for (float dx = -0.1f; dx <= 0.1f; dx += 0.002f) {
    int b = Brightness(image, *room.camera, edge + Vec3(dx, 0, 0));
    if (b > shade + 25 && b < sun - 25) ++between;
  }
  EXPECT_GE(between, 3) << "the floor goes from shade to sun with no steps between";
}

}  // namespace
}  // namespace host::testing
