// The normal road in the window, clicked as a player clicks it: the consent panel answered, the
// start screen's Play, then a button of the landscape HUD, while the ad manager's portrait canvas
// from the first scene stays over every scene. Each click lands where the element is drawn.
#include "host/Run.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/VirtualDisplay.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "WindowPictures.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host::testing {
namespace {

using platform::GameObject;
using platform::Vec2;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The middle of an element as the window shows it: its canvas stretched over the window.
Vec2 DrawnCentre(const GameObject& object) {
  const platform::Canvas* canvas = platform::RootCanvasOf(object);
  Vec2 fraction = object.GetComponent<platform::RectTransform>()->ScreenRect().center() / canvas->size;
  return {fraction.x * kWidth, (1 - fraction.y) * kHeight};
}

GameObject* Shown(platform::World& world, const char* path) {
  GameObject* o = world.FindByPath(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

TEST(RoadClicks, ConsentPlayAndAHudButtonOnTheFarRightAllTakeTheirClicks) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  VirtualDisplay display;
  std::string reason;
  if (!display.Start(kWidth, kHeight, reason)) GTEST_SKIP() << "no virtual display: " << reason;

  host::RunConfig config;
  config.assetsDir = CATGAME_ASSETS_DIR;
  auto built = host::BuildWorld(config);
  ASSERT_TRUE(built) << built.message();
  platform::World& world = *built.value();
  // A player who has been through the intro and the tutorial, asked for consent again.
  auto* prefs = world.Get<platform::Preferences>();
  for (const char* key : {"StartCut", "GameTut", "FirstOpen"}) prefs->SetInt(key, 1);
  ASSERT_TRUE(platform::SceneManager::Of(world).LoadSceneNow(0));

  std::vector<std::string> road;
  auto step = [&](const std::string& what) {
    if (road.empty() || road.back() != what) road.push_back(what);
  };
  DesktopOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.seconds = 40;
  options.frameTime = 0.1;
  options.vsync = false;
  options.sound = false;
  options.assetsDir = CATGAME_ASSETS_DIR;
  options.afterFrame = [&](platform::World& w, int) {
    if (AdOverlay::Blocking(w)) {
      Click({1226, 54});  // the overlay's close button
      return;
    }
    if (GameObject* ok = Shown(w, "FirstRunCanvas/ConsentPanel/OkButton")) {
      step("consent");
      Click(DrawnCentre(*ok));
    } else if (GameObject* play = Shown(w, "MenuCanvas/HomeScreen/PlayButton")) {
      step("play");
      Click(DrawnCentre(*play));
    } else if (Shown(w, "GamePlayCanvas/SettingsPanel")) {
      step("paused");
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else if (GameObject* pause = Shown(w, "GamePlayCanvas/PauseBtn");
               pause && !Shown(w, "GamePlayCanvas/LoadingPanel")) {
      step("pause");
      Click(DrawnCentre(*pause));
    }
  };
  ASSERT_EQ(RunDesktop(world, options), 0);
  EXPECT_EQ(road, (std::vector<std::string>{"consent", "play", "pause", "paused"}));
  EXPECT_EQ(prefs->GetInt("ConsentAd"), 1);
  // Both canvases were up when the HUD took its click.
  GameObject* ads = world.FindByPath("AdsManager/AdsCanvas");
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->activeInHierarchy());
  ASSERT_NE(world.FindByPath("GamePlayCanvas/PauseBtn"), nullptr);
  EXPECT_GT(DrawnCentre(*world.FindByPath("GamePlayCanvas/PauseBtn")).x, kWidth * 1080.0f / 1920.0f)
      << "the button lies where a pointer mapped onto the portrait canvas could not reach";
}

}  // namespace
}  // namespace host::testing
