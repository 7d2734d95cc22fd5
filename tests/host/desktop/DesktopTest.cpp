// The window host running small worlds under Xvfb and Mesa's software renderer: what it draws, read
// back from the PNG it writes, and what the window tells the game.
#include "DesktopScene.h"
#include "WindowSuite.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/SdlMixerBackend.h"
#include "host/desktop/VirtualDisplay.h"
#include "platform/ui/Button.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace host::testing {

// Builds small worlds by hand, runs them through the real window loop and checks what comes out.
// Drawing tests go through Shoot, which hands back a picture whose pixels are compared by Near,
// with AtCanvas turning UI coordinates into picture ones. The tests of focus, timing, links and
// pictures on the way call RunDesktop themselves and act from its per-frame callbacks, pushing SDL
// events, stalling or changing the scene between frames. What those callbacks note down is checked
// after RunDesktop has returned 0. FocusLog is the game's side of the focus test and keeps the
// calls in order, so that repeats show up.
class FocusLog : public platform::Component {
 public:
  std::vector<bool> calls;
  void OnApplicationFocus(bool focused) override { calls.push_back(focused); }
};

namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

class DesktopWindow : public WindowSuite {};

// The pixel at a canvas point (1920 x 1080, origin bottom left) of a 1280 x 720 picture.
const uint8_t* AtCanvas(const RgbaImage& image, Vec2 canvasPoint) {
  // Scales by the picture's real size, then counts rows from the top. Canvas (950, 500) becomes
  // (633.3, 333.3), so column 633 and row 719 - 333 = 386. The extra 1 keeps canvas y = 0 on the
  // last row, not one past it. A point at x = 1920 or y = 1080 would fall outside the picture.
  Vec2 p = canvasPoint / Vec2(1920, 1080) * Vec2(image.width, image.height);
  return image.At(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
}

::testing::AssertionResult Near(const uint8_t* pixel, int r, int g, int b, int tolerance = 40) {
  // The channels widen to int before the subtraction, so a pixel darker than expected gives a
  // small difference and does not wrap round. The limit is inclusive and alpha is not compared.
  if (std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance && std::abs(pixel[2] - b) <= tolerance)
    return ::testing::AssertionSuccess();
  // Without the casts the bytes would be printed as characters.
  return ::testing::AssertionFailure() << "pixel is (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                       << int(pixel[2]) << "), expected about (" << r << ", " << g << ", " << b << ")";
}

TEST_F(DesktopWindow, DrawsTheShownSceneObjectsAndTheCanvasWhereItPlacesThem) {
  platform::World world;
  // The pure blue background marks places where nothing was drawn, which the checks on hidden
  // things rely on.
  AddCamera(world, {0, 0, -10}, {0, 0, 1, 1});
  AddShape(world, "cube", {-2, 0, 0}, 2, Color::Red());
  // Two ways of hiding are covered: here the whole object is inactive, while the sphere below
  // stays active with only its renderer disabled.
  AddShape(world, "cube", {2, 0, 0}, 2, {1, 0, 1, 1})->SetActive(false);
  AddShape(world, "sphere", {0, 3, 0}, 2, Color::Green())->GetComponent<platform::MeshRenderer>()->SetEnabled(false);
  platform::GameObject* canvas = AddCanvas(world);
  AddPanel(world, canvas, "Badge", {100, 100}, {200, 200}, Color::Green());
  auto* bar = AddPanel(world, canvas, "Bar", {1000, 800}, {400, 100}, {1, 1, 0, 1})->GetComponent<platform::Image>();
  bar->type = platform::ImageType::Filled;
  bar->fillMethod = platform::FillMethod::Horizontal;
  // The bar spans canvas x 1000 to 1400, so half filled it should end at 1200. The samples at 1050
  // and 1350 lie well clear of that edge on either side.
  bar->SetFillAmount(0.5f);
  platform::GameObject* label = AddPanel(world, canvas, "Label", {1300, 100}, {500, 200}, Color::Black());
  auto* text = world.CreateObject("Text", label)->AddComponent<platform::Text>();
  text->text = "Coins 42";
  text->fontSize = 80;
  text->color = Color::White();
  text->alignment = platform::TextAnchor::MiddleCenter;

  RgbaImage image = Shoot(world);
  // The size is asserted because the fixed pixel positions below only hold for a picture of 1280 x
  // 720.
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // The red cube on the left (lit, so darker than pure red); its hidden twin on the right leaves
  // the camera's blue; the disabled sphere above leaves it too.
  const uint8_t* cube = image.At(515, 360);
  EXPECT_GT(cube[0], 100);
  EXPECT_LT(cube[1], 40);
  EXPECT_LT(cube[2], 40);
  EXPECT_TRUE(Near(image.At(765, 360), 0, 0, 255, 8));
  EXPECT_TRUE(Near(image.At(640, 200), 0, 0, 255, 8));

  EXPECT_TRUE(Near(AtCanvas(image, {200, 200}), 0, 255, 0, 8));
  EXPECT_TRUE(Near(AtCanvas(image, {90, 200}), 0, 0, 255, 8));  // just left of it
  EXPECT_TRUE(Near(AtCanvas(image, {1050, 850}), 255, 255, 0, 8));  // the filled half
  EXPECT_TRUE(Near(AtCanvas(image, {1350, 850}), 0, 0, 255, 8));   // the empty half

  int bright = 0, dark = 0;
  // Samples the label's panel, 1300 to 1800 by 100 to 300, from 10 units inside its edges so that
  // no background is counted. That gives 120 x 90 = 10800 points. Counting them avoids depending
  // on where the font puts a particular stroke.
  for (int x = 1310; x < 1790; x += 4)
    for (int y = 110; y < 290; y += 2) {
      const uint8_t* p = AtCanvas(image, {static_cast<float>(x), static_cast<float>(y)});
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
      if (p[0] < 30 && p[1] < 30 && p[2] < 30) ++dark;
    }
  EXPECT_GT(bright, 20) << "the label's text";
  EXPECT_GT(dark, bright) << "text over its black panel, not a white box";
}

TEST_F(DesktopWindow, APreviewCameraDrawsOverItsCornerByDepth) {
  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 1, 1});
  platform::GameObject* preview = world.CreateObject("Preview");
  // Fifty units above the main camera, so the cube placed in front of this one stays out of the
  // main view.
  preview->transform().SetPosition({0, 50, -10});
  auto* camera = preview->AddComponent<platform::Camera>();
  camera->depth = 1;
  camera->backgroundColor = {1, 1, 1, 1};
  // The origin counts from the bottom left, so this is the top right quarter of each axis: columns
  // 960 to 1279 and rows 0 to 179. Its middle is (1120, 90), where the cube is looked for.
  camera->viewportOrigin = {0.75f, 0.75f};
  camera->viewportSize = {0.25f, 0.25f};
  AddShape(world, "cube", {0, 50, 0}, 2, Color::Red());

  RgbaImage image = Shoot(world);
  ASSERT_EQ(image.width, 1280);
  EXPECT_TRUE(Near(image.At(1000, 100), 255, 255, 255, 8));  // the preview's background
  EXPECT_GT(image.At(1120, 90)[0], 100);                     // its cube, in its middle
  EXPECT_LT(image.At(1120, 90)[2], 40);
  EXPECT_TRUE(Near(image.At(640, 360), 0, 0, 255, 8));       // the main view sees nothing there
}

TEST_F(DesktopWindow, ASpriteShowsItsPictureFromItsFileTheRightWayUp) {
  // A 2 x 2 picture: red, green on top; blue, white below.
  auto dir = std::filesystem::temp_directory_path() / "catgame-sprite-test";
  std::filesystem::create_directories(dir / "art");
  RgbaImage picture;
  picture.width = picture.height = 2;
  // RGBA rows from the top down, so a picture drawn upside down would swap red with blue and green
  // with white.
  picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_EQ(WritePng((dir / "art/quads.png").string(), picture), "");

  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  platform::GameObject* canvas = AddCanvas(world);
  auto texture = std::make_shared<platform::Texture>("Quads");
  // Relative to the assets directory, which is why Shoot is given dir below.
  texture->file = "art/quads.png";
  auto sprite = std::make_shared<platform::Sprite>("Quads");
  sprite->texture = texture;
  AddPanel(world, canvas, "Picture", {600, 200}, {600, 600}, Color::White())->GetComponent<platform::Image>()->sprite =
      sprite;

  RgbaImage image = Shoot(world, dir.string());
  // The directory has to last until Shoot returns, because the sprite's file is read during the
  // run.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(image.width, 1280);
  // The panel covers 600 to 1200 by 200 to 800, so the four samples sit at the centres of its
  // quarters. There a smoothed texture still gives the pure colour of one source pixel.
  EXPECT_TRUE(Near(AtCanvas(image, {750, 650}), 255, 0, 0, 8));
  EXPECT_TRUE(Near(AtCanvas(image, {1050, 650}), 0, 255, 0, 8));
  EXPECT_TRUE(Near(AtCanvas(image, {750, 350}), 0, 0, 255, 8));
  EXPECT_TRUE(Near(AtCanvas(image, {1050, 350}), 255, 255, 255, 8));
}

TEST_F(DesktopWindow, AButtonHeldDownIsDrawnPressed) {
  platform::World world;
  AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  platform::GameObject* canvas = AddCanvas(world);
  AddPanel(world, canvas, "Held", {800, 400}, {300, 200}, Color::White())->AddComponent<platform::Button>();
  AddPanel(world, canvas, "Other", {200, 400}, {300, 200}, Color::White())->AddComponent<platform::Button>();

  RgbaImage image = Shoot(world, "assets", [](platform::World&, int frame) {
    // Pressed once and never released, so the button is still held when the picture is taken.
    if (frame != 1) return;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 633;  // canvas (950, 500)
    e.button.y = 387;
    SDL_PushEvent(&e);
  });
  ASSERT_EQ(image.width, 1280);
  const uint8_t* held = AtCanvas(image, {950, 500});
  // Darker than the white it was given, yet far from black: a pressed tint, not a missing button.
  EXPECT_LT(held[0], 215);
  EXPECT_GT(held[0], 120);
  EXPECT_TRUE(Near(AtCanvas(image, {350, 500}), 255, 255, 255, 4)) << "the button not held";
}

TEST_F(DesktopWindow, FocusChangesReachTheGameOnceAndTheSceneMusicCarriesOn) {
  platform::World world;
  platform::GameObject* manager = world.CreateObject("Manager");
  auto* log = manager->AddComponent<FocusLog>();
  // Music playing through the mixer meanwhile; it goes back to recording when the window closes.
  auto* music = manager->AddComponent<platform::AudioSource>();
  music->clip = std::make_shared<platform::AudioClip>("Theme");
  music->loop = true;
  music->Play();
  DesktopOptions options;
  // About ten frames of 0.05 s, enough to reach the last event at frame 7.
  options.seconds = 0.5;
  options.frameTime = 0.05;
  bool heard = false;
  options.afterFrame = [&heard](platform::World& w, int frame) {
    // This has to be asked during the run, since the mixer is no longer the backend afterwards.
    // With any other backend the cast gives null and heard stays false.
    if (frame == 2)
      if (auto* mixer = dynamic_cast<SdlMixerBackend*>(&platform::Audio::Of(w).backend()))
        heard = mixer->open() && mixer->IsPlaying(1);
    auto send = [](Uint8 what) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = what;
      SDL_PushEvent(&e);
    };
    if (frame == 3) send(SDL_WINDOWEVENT_FOCUS_LOST);
    // A second loss without a gain between them; the game must not be told again. Frame 7 does the
    // same for the gain.
    if (frame == 4) send(SDL_WINDOWEVENT_FOCUS_LOST);
    if (frame == 6) send(SDL_WINDOWEVENT_FOCUS_GAINED);
    if (frame == 7) send(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  ASSERT_EQ(RunDesktop(world, options), 0);
  // The world's own first announcement, then one leave and one return.
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(heard) << "the music started before the window goes on in the mixer";
  EXPECT_NE(platform::Audio::Of(world).recorder(), nullptr);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(DesktopWindow, AFrameThatTookLongCountsAsATenthOfASecond) {
  platform::World world;
  // Stays 0 if the run ends before frame 3, which fails the check below.
  float afterStall = 0;
  DesktopOptions options;
  options.seconds = 0.4;
  options.vsync = false;
  options.sound = false;
  options.afterFrame = [&](platform::World& w, int frame) {
    // The 300 ms pass after frame 2, so they show up in frame 3's delta, which must be cut to 0.1.
    // No frameTime is set here, because a fixed step would hide the stall.
    if (frame == 2) SDL_Delay(300);
    if (frame == 3) afterStall = w.time().unscaledDeltaTime;
  };
  ASSERT_EQ(RunDesktop(world, options), 0);
  EXPECT_FLOAT_EQ(afterStall, 0.1f);
}

TEST_F(DesktopWindow, LinksReachTheDesktopOpenerWhileTheWindowRunsWebAndMailOnly) {
  // A fake opener first on the PATH, writing each link it is handed to a file.
  auto dir = std::filesystem::temp_directory_path() / ("catgame-links-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "opened.txt").string();
  {
    // The inner block closes the script before it is run: its text is then on disk, and Linux
    // refuses to execute a file still open for writing. The script appends, so one opener does not
    // wipe out another's line.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << out << "\"\n";
  }
  chmod((dir / "xdg-open").c_str(), 0755);
  // Copied into a string because setenv may invalidate the pointer that getenv returns.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  platform::World world;
  auto& device = world.AddSystem<platform::Device>();
  DesktopOptions options;
  options.seconds = 0.3;
  options.frameTime = 0.05;
  options.vsync = false;
  options.sound = false;
  options.afterFrame = [&device](platform::World&, int frame) {
    if (frame != 2) return;
    // Only the https and mailto links may reach the opener; the file, javascript and empty ones
    // must leave no line.
    for (const char* url : {"https://example.com/catgame/privacy", "file:///etc/passwd", "javascript:alert(1)",
                            "mailto:support@example.com", ""})
      device.OpenURL(url);
  };
  ASSERT_EQ(RunDesktop(world, options), 0);
  EXPECT_FALSE(device.desktopLinks()) << "after the window, links are only recorded again";
  // Must not show up in the file either, which the final comparison checks.
  device.OpenURL("https://example.com/after");

  std::vector<std::string> opened;
  // The openers are separate processes, so the file is polled for up to 1000 x 10 ms = 10 s. Each
  // pass reads it again from the start, hence the clear, and a file not there yet simply gives no
  // lines.
  for (int i = 0; i < 1000 && opened.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opened.clear();
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) opened.push_back(line);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // anything more would have come by now
  opened.clear();
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) opened.push_back(line);
  setenv("PATH", oldPath.c_str(), 1);
  std::filesystem::remove_all(dir);
  // Each link has an opener of its own, and they may finish in either order.
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/catgame/privacy", "mailto:support@example.com"}));
}

// Pictures along the way: the frame asked for is written as it was drawn, before the next one.
TEST_F(DesktopWindow, APictureAskedAfterAFrameIsThatFrameAsDrawn) {
  platform::World world;
  platform::Camera* camera = AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  // Frame n is drawn on a background of red 40 n.
  auto red = [](int frame) { return Color{40.0f * frame / 255, 0, 0, 1}; };
  // The first frame is drawn before any callback has run, so its colour is set here.
  camera->backgroundColor = red(1);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("catgame-pictures-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto pathOf = [&](int frame) { return (dir / ("frame" + std::to_string(frame) + ".png")).string(); };
  DesktopOptions options;
  options.seconds = 0.2;
  options.frameTime = 1.0 / 30;
  options.vsync = false;
  options.sound = false;
  options.afterFrame = [&](platform::World&, int frame) { camera->backgroundColor = red(frame + 1); };
  // An empty path asks for no picture, so only frames 2 and 4 are written.
  options.pictureAfterFrame = [&](platform::World&, int frame) { return frame == 2 || frame == 4 ? pathOf(frame) : ""; };
  ASSERT_EQ(RunDesktop(world, options), 0);
  for (int frame : {2, 4}) {
    RgbaImage image;
    ASSERT_EQ(ReadPng(pathOf(frame), image), "") << "frame " << frame;
    // Frame 2 should be red 80 and frame 4 red 160. A picture taken one frame off would differ by
    // 40, far beyond the tolerance of 3.
    EXPECT_TRUE(Near(image.At(640, 360), 40 * frame, 0, 0, 3)) << "frame " << frame;
  }
  EXPECT_FALSE(std::filesystem::exists(pathOf(3)));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host::testing
