// The shipping gameplay scene in the window under Xvfb and Mesa's software renderer: a second and a
// half of play written to a PNG, then read back. The HUD's places come from the loaded scene itself
// (its rect transforms), so the checks follow the scene when its layout changes.
#include "host/Run.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "WindowPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace host::testing {
namespace {

using platform::Color;
using platform::GameObject;
using platform::UiRect;
using platform::Vec2;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kCanvas = "GamePlayCanvas";

class GameplayScreenshot : public ::testing::Test {
 protected:
  // One run of the scene serves every case: starting the game and drawing in software is the slow
  // part.
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    display_ = std::make_unique<VirtualDisplay>();
    if (!display_->Start(kWidth, kHeight, reason_)) {
      display_.reset();
      return;
    }
    problem_ = Shoot();
  }
  static void TearDownTestSuite() {
    // The picture stays for a look when a case failed.
    if (!path_.empty() && !failed_) std::filesystem::remove(path_);
    world_.reset();
    display_.reset();
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no virtual display: " << reason_;
    ASSERT_EQ(problem_, "");
    ASSERT_EQ(image_.width, kWidth);
    ASSERT_EQ(image_.height, kHeight);
  }
  void TearDown() override {
    if (HasFailure()) {
      failed_ = true;
      std::cout << "the screenshot is kept at " << path_ << "\n";
    }
  }

  // Builds the game as the binary does, loads the gameplay scene past its first-run tutorial and
  // intro, and runs it in the window; "" or what went wrong.
  static std::string Shoot() {
    host::RunConfig config;
    config.assetsDir = CATGAME_ASSETS_DIR;
    config.prefsPath = "";
    auto built = host::BuildWorld(config);
    if (!built) return "building the world: " + built.message();
    world_ = std::move(built.value());
    auto* prefs = world_->Get<platform::Preferences>();
    if (!prefs) return "the world has no preferences";
    prefs->SetInt("FirstOpen", 1);
    prefs->SetInt("GameTut", 1);
    prefs->SetInt("StartCut", 1);
    prefs->SetInt("Quest", 0);
    auto loaded = platform::SceneManager::Of(*world_).LoadSceneNow("Cat Main GamePlay");
    if (!loaded) return "loading the scene: " + loaded.message();

    // ctest runs each case in a process of its own, side by side.
    path_ = (std::filesystem::temp_directory_path() /
             ("catgame-gameplay-screenshot-" + std::to_string(getpid()) + ".png"))
                .string();
    DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.screenshotPath = path_;
    options.seconds = 1.5;
    options.frameTime = 1.0 / 30;
    options.vsync = false;
    options.sound = false;
    options.assetsDir = CATGAME_ASSETS_DIR;
    if (RunDesktop(*world_, options) != 0) return "the window did not run (see the log)";
    return ReadPng(path_, image_);
  }

  // The object at a path under the HUD canvas, inactive ones included.
  static GameObject* Hud(const std::string& path) { return world_->FindByPath(std::string(kCanvas) + "/" + path); }

  // Where the scene places a HUD object, in picture pixels: its screen rect in canvas units mapped
  // onto the window as the renderer maps it, rows turned to count from the top.
  static PixelRect PlacedRect(const GameObject& object) {
    auto* canvas = world_->FindByPath(kCanvas)->GetComponent<platform::Canvas>();
    Vec2 scale = Vec2(image_.width, image_.height) / canvas->size;
    UiRect rect = object.GetComponent<platform::RectTransform>()->ScreenRect();
    PixelRect p;
    p.x0 = static_cast<int>(std::lround(rect.min.x * scale.x));
    p.x1 = static_cast<int>(std::lround(rect.max.x * scale.x));
    p.y0 = image_.height - static_cast<int>(std::lround(rect.max.y * scale.y));
    p.y1 = image_.height - static_cast<int>(std::lround(rect.min.y * scale.y));
    return p;
  }

  static Color ColourOf(const GameObject& object) { return object.GetComponent<platform::Image>()->color; }

  static std::unique_ptr<VirtualDisplay> display_;
  static std::unique_ptr<platform::World> world_;
  static RgbaImage image_;
  static std::string reason_;
  static std::string problem_;
  static std::string path_;
  static bool failed_;
};
std::unique_ptr<VirtualDisplay> GameplayScreenshot::display_;
std::unique_ptr<platform::World> GameplayScreenshot::world_;
RgbaImage GameplayScreenshot::image_;
std::string GameplayScreenshot::reason_;
std::string GameplayScreenshot::problem_;
std::string GameplayScreenshot::path_;
bool GameplayScreenshot::failed_ = false;

// Whether a pixel shows a colour, each channel within the tolerance. A translucent element lets
// up to (1 - alpha) of the scene through, which the tolerance has to cover.
std::string Describe(const uint8_t* pixel) {
  return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}

// The pixels a few pixels outside each edge of a rect, at the middle of the edge.
std::map<std::string, const uint8_t*> JustOutside(const RgbaImage& image, const PixelRect& r, int gap) {
  int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  std::map<std::string, const uint8_t*> around;
  if (r.x0 - gap >= 0) around["left"] = image.At(r.x0 - gap, cy);
  if (r.x1 - 1 + gap < image.width) around["right"] = image.At(r.x1 - 1 + gap, cy);
  if (r.y0 - gap >= 0) around["above"] = image.At(cx, r.y0 - gap);
  if (r.y1 - 1 + gap < image.height) around["below"] = image.At(cx, r.y1 - 1 + gap);
  return around;
}

TEST_F(GameplayScreenshot, TheFrameIsNotBlank) {
  // Colours to 4 bits a channel: the level, the cat's view of it and the HUD make many; a frame
  // that failed to draw is one or two.
  std::map<int, int> counts;
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) {
      const uint8_t* p = image_.At(x, y);
      ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
  int commonest = 0;
  for (const auto& [colour, count] : counts) commonest = std::max(commonest, count);
  EXPECT_GE(counts.size(), 24u);
  EXPECT_LT(commonest, image_.width * image_.height / 2) << "one colour covers half the frame";
}

TEST_F(GameplayScreenshot, TheCrosshairSitsAtTheCentreInItsColour) {
  GameObject* crosshair = Hud("Crosshair");
  ASSERT_NE(crosshair, nullptr) << "the scene has no Crosshair";
  ASSERT_TRUE(crosshair->activeInHierarchy()) << "the scene hides it in play";
  PixelRect r = PlacedRect(*crosshair);
  // The scene puts it in the middle of the canvas; the picture is read where the scene says.
  EXPECT_NEAR((r.x0 + r.x1) / 2.0, kWidth / 2.0, 1.0);
  EXPECT_NEAR((r.y0 + r.y1) / 2.0, kHeight / 2.0, 1.0);
  ASSERT_GE(r.width(), 6);
  Color colour = ColourOf(*crosshair);
  EXPECT_GE(ShareShowing(image_, r, colour, 8, 1), 0.95f)
      << "the middle of the crosshair is " << Describe(image_.At((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2));
  // Around it the level, lit and shaded, not the crosshair's plain white.
  for (const auto& [side, pixel] : JustOutside(image_, r, 2))
    EXPECT_FALSE(Shows(pixel, colour, 8)) << side << " of the crosshair: " << Describe(pixel);
}

TEST_F(GameplayScreenshot, TheCoinIconShowsInTheCoinBarAndNotAroundIt) {
  GameObject* icon = Hud("CoinBar/CoinIcon");
  ASSERT_NE(icon, nullptr) << "the scene has no CoinBar/CoinIcon";
  ASSERT_TRUE(icon->activeInHierarchy()) << "the scene hides it in play";
  PixelRect r = PlacedRect(*icon);
  ASSERT_GE(r.width(), 10);
  Color colour = ColourOf(*icon);
  ASSERT_GE(colour.a, 0.99f) << "an opaque icon, so its pixels are its colour";
  EXPECT_GE(ShareShowing(image_, r, colour, 8, 1), 0.95f)
      << "the middle of the coin icon is " << Describe(image_.At((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2));
  // Around it the bar's dark tint over the level.
  for (const auto& [side, pixel] : JustOutside(image_, r, 3))
    EXPECT_FALSE(Shows(pixel, colour, 40)) << side << " of the coin icon: " << Describe(pixel);
}

TEST_F(GameplayScreenshot, TheJumpButtonShowsAtTheBottomRightAndNotAroundIt) {
  GameObject* jump = Hud("PlayerControlls/OtherButtons/JumpBtn");
  ASSERT_NE(jump, nullptr) << "the scene has no PlayerControlls/OtherButtons/JumpBtn";
  ASSERT_TRUE(jump->activeInHierarchy()) << "the scene hides it in play";
  PixelRect r = PlacedRect(*jump);
  EXPECT_GT(r.x0, kWidth / 2);
  EXPECT_GT(r.y0, kHeight / 2);
  Color colour = ColourOf(*jump);
  // Nearly opaque: the level shows through by a tenth at most. Its label covers some of the middle.
  int tolerance = static_cast<int>(std::ceil((1 - colour.a) * 255)) + 8;
  EXPECT_GE(ShareShowing(image_, r, colour, tolerance, 2), 0.7f)
      << "the jump button's corner is " << Describe(image_.At(r.x0 + 3, r.y0 + 3));
  for (const auto& [side, pixel] : JustOutside(image_, r, 3))
    EXPECT_FALSE(Shows(pixel, colour, tolerance)) << side << " of the jump button: " << Describe(pixel);
}

TEST_F(GameplayScreenshot, ThePauseButtonShowsAtTheTopRight) {
  GameObject* pause = Hud("PauseBtn");
  ASSERT_NE(pause, nullptr) << "the scene has no PauseBtn";
  ASSERT_TRUE(pause->activeInHierarchy()) << "the scene hides it in play";
  PixelRect r = PlacedRect(*pause);
  EXPECT_GT(r.x0, kWidth / 2);
  EXPECT_LT(r.y1, kHeight / 2);
  Color colour = ColourOf(*pause);
  int tolerance = static_cast<int>(std::ceil((1 - colour.a) * 255)) + 8;
  EXPECT_GE(ShareShowing(image_, r, colour, tolerance, 2), 0.6f)
      << "the pause button's corner is " << Describe(image_.At(r.x0 + 3, r.y0 + 3));
}

}  // namespace
}  // namespace host::testing
