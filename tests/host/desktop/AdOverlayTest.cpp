// The full-screen ad overlay in the window: it stays until the player closes it, and closing it
// early is what the network hears.
#include "host/desktop/Desktop.h"
#include "host/desktop/VirtualDisplay.h"
#include "services/Services.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace host::testing {

// Shows whether the game is running behind the ad. It is added by its C++ type, so it needs no
// registered name.
class FrameCounter : public platform::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

namespace {

// Only queues the press and the release. They take effect when the window loop fetches them, after
// the afterFrame call that queued them. Coordinates are window pixels from the top left.
void Click(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

TEST(AdOverlay, TheAdStaysUntilItsCloseButtonAndClosingEarlyGivesNoReward) {
  VirtualDisplay display;
  std::string reason;
  if (!display.Start(1280, 720, reason)) GTEST_SKIP() << "no virtual display: " << reason;

  platform::World world;
  services::Services& s = services::Services::Install(world);
  s.max().SetSdkKey("key");
  s.max().Initialize();
  // Ten steps of 0.1 s give one second of world time to initialise, and the second loop gives the
  // same to the load.
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  s.max().Load(services::MaxFullScreenFormat::Rewarded, "rewarded-unit");
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  ASSERT_TRUE(s.max().IsReady(services::MaxFullScreenFormat::Rewarded, "rewarded-unit"));
  int rewards = 0, hidden = 0;
  s.max().Events(services::MaxFullScreenFormat::Rewarded).ReceivedReward += [&](const auto&...) { ++rewards; };
  s.max().Events(services::MaxFullScreenFormat::Rewarded).Hidden += [&](const auto&...) { ++hidden; };
  auto* game = world.CreateObject("Game")->AddComponent<FrameCounter>();

  // No real measurement gives -1, so if frame 5 never came the checks for 0 would fail.
  int updatesAtShow = -1, updatesBehindTheAd = -1;
  double gameTimeAtShow = -1, gameTimeBehindTheAd = -1;
  bool shownBeforeClick = false;
  DesktopOptions options;
  options.seconds = 1;
  options.frameTime = 0.05;
  options.vsync = false;
  options.sound = false;
  options.afterFrame = [&](platform::World&, int frame) {
    if (frame == 1) s.max().Show(services::MaxFullScreenFormat::Rewarded, "rewarded-unit", "test", "");
    // The baseline is taken a frame after Show, so what ran until then is not held against the
    // pause.
    if (frame == 2) {
      updatesAtShow = game->updates;
      gameTimeAtShow = world.time().time;
    }
    if (frame == 5) {
      shownBeforeClick = s.adNetworks().Showing() != nullptr;
      updatesBehindTheAd = game->updates - updatesAtShow;
      gameTimeBehindTheAd = world.time().time - gameTimeAtShow;
      Click(640, 360);   // on the ad itself: nothing
      Click(1226, 54);   // the close button, top right
    }
  };
  // One second at 0.05 s is about 20 frames. The ad covers about four of them, 0.2 s, which leaves
  // enough for more than 10 updates.
  ASSERT_EQ(RunDesktop(world, options), 0);
  EXPECT_TRUE(shownBeforeClick);
  EXPECT_EQ(s.adNetworks().Showing(), nullptr);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(rewards, 0) << "closed after a fifth of a second of five";
  // The game was paused behind the ad, and went on once it closed.
  EXPECT_EQ(updatesBehindTheAd, 0);
  EXPECT_NEAR(gameTimeBehindTheAd, 0, 1e-9);
  EXPECT_GT(game->updates, 10);
  EXPECT_FALSE(world.paused());
}

}  // namespace
}  // namespace host::testing
