// The shipping menu scene's screens in the window under Xvfb and Mesa's software renderer, each
// written to a PNG and read back: the start screen, both shops with their 3D previews, the wheel
// turning and the rating dialog. With CATGAME_SCREENSHOT_DIR set, the pictures are kept there.
#include "host/Run.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "WindowPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace host::testing {
namespace {

using platform::Color;
using platform::Vec2;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Screen {
  std::string name;
  std::vector<std::string> presses;  // buttons under MenuCanvas, pressed in order
  // What must show, as a share of an object's placed rect in a colour (with a tolerance).
  std::string object;
  Color colour;
  float share;
};

class MenuScreenshot : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    display_ = std::make_unique<VirtualDisplay>();
    std::string reason;
    if (!display_->Start(kWidth, kHeight, reason)) GTEST_SKIP() << "no virtual display: " << reason;
  }
  void TearDown() override {
    world_.reset();
    display_.reset();
    if (!path_.empty() && !HasFailure()) std::filesystem::remove(path_);
  }

  std::string Shoot(const Screen& screen) {
    host::RunConfig config;
    config.assetsDir = CATGAME_ASSETS_DIR;
    config.prefsPath = "";
    auto built = host::BuildWorld(config);
    if (!built) return "building the world: " + built.message();
    world_ = std::move(built.value());
    auto* prefs = world_->Get<platform::Preferences>();
    prefs->SetInt("ConsentAd", 1);
    prefs->SetInt("FirstSelection", 1);  // the shops open on their chooser
    // From the first scene, as a run goes: the switch board and the ad manager live there.
    auto& scenes = platform::SceneManager::Of(*world_);
    auto loaded = scenes.LoadSceneNow(0);
    if (!loaded) return "loading the first scene: " + loaded.message();
    for (int i = 0; i < 300 && scenes.activeSceneName() != "MainMenu"; ++i) world_->Step(1.0f / 30);
    if (scenes.activeSceneName() != "MainMenu") return "the menu scene did not come";
    for (int i = 0; i < 6; ++i) world_->Step(1.0f / 30);
    // Offline from here: the screens, not the interstitial a shop's button may bring.
    world_->Get<platform::Device>()->SetReachability(platform::Reachability::NotReachable);
    for (const auto& press : screen.presses) {
      auto* o = world_->FindByPath("MenuCanvas/" + press);
      auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
      if (!button) return "no button " + press;
      button->onClick.Fire();
    }
    path_ = (std::filesystem::temp_directory_path() /
             ("catgame-menu-" + screen.name + "-" + std::to_string(getpid()) + ".png")).string();
    DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.screenshotPath = path_;
    options.seconds = 2.5;  // past the two-second overlay that comes up with a shop
    options.frameTime = 1.0 / 30;
    options.vsync = false;
    options.sound = false;
    options.assetsDir = CATGAME_ASSETS_DIR;
    if (RunDesktop(*world_, options) != 0) return "the window did not run (see the log)";
    if (const char* keep = std::getenv("CATGAME_SCREENSHOT_DIR"))
      std::filesystem::copy_file(path_, std::filesystem::path(keep) / ("menu-" + screen.name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    return ReadPng(path_, image_);
  }

  // The share of an object's placed rect, 3 pixels in, whose pixels show the colour.
  float ShareOf(const std::string& path, Color colour, int tolerance) {
    auto* o = world_->FindByPath("MenuCanvas/" + path);
    if (!o) return -1;
    auto* canvas = world_->FindByPath("MenuCanvas")->GetComponent<platform::Canvas>();
    Vec2 scale = Vec2(image_.width, image_.height) / canvas->size;
    platform::UiRect r = o->GetComponent<platform::RectTransform>()->ScreenRect();
    const PixelRect placed{static_cast<int>(r.min.x * scale.x), image_.height - static_cast<int>(r.max.y * scale.y),
                           static_cast<int>(r.max.x * scale.x), image_.height - static_cast<int>(r.min.y * scale.y)};
    return ShareShowing(image_, placed, colour, tolerance, 3);
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<platform::World> world_;
  RgbaImage image_;
  std::string path_;
};

TEST_P(MenuScreenshot, IsDrawnWithWhatTheScreenShows) {
  const Screen& screen = GetParam();
  ASSERT_EQ(Shoot(screen), "");
  ASSERT_EQ(image_.width, kWidth);
  std::set<int> colours;
  for (int y = 0; y < image_.height; y += 2)
    for (int x = 0; x < image_.width; x += 2) {
      const uint8_t* p = image_.At(x, y);
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  EXPECT_GE(colours.size(), 12u) << "a frame that failed to draw has one or two colours";
  // Generated textures carry a faint check, a seventh darker.
  EXPECT_GE(ShareOf(screen.object, screen.colour, 40), screen.share) << screen.object;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuScreenshot,
    ::testing::Values(
        Screen{"home", {}, "HomeScreen/PlayButton", {0.2f, 0.7f, 0.35f, 1}, 0.6f},
        Screen{"cat-shop", {"HomeScreen/CatSkinsButton"}, "CatSkins/Content/SelectButton", {0.2f, 0.7f, 0.35f, 1}, 0.5f},
        Screen{"mom-shop", {"HomeScreen/MomLooksButton"}, "MomLooks/Content/SelectButton", {0.2f, 0.7f, 0.35f, 1}, 0.5f},
        Screen{"wheel", {"HomeScreen/SpinButton", "SpinWheelPanel/SpinButton"}, "SpinWheelPanel/WatchAdButton",
               {0.85f, 0.55f, 0.15f, 1}, 0.5f},
        Screen{"rating", {"HomeScreen/RateButton", "RateUsDialog/Star4"}, "RateUsDialog/Star4", {1, 0.85f, 0.1f, 1}, 0.8f}),
    [](const ::testing::TestParamInfo<Screen>& info) {
      std::string name;
      for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace host::testing
