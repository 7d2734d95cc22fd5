// Window events onto the world: what a player's keyboard, mouse and fingers do to the game.
#include "DesktopScene.h"
#include "host/desktop/DesktopInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlayerMover.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/JumpButton.h"
#include "platform/ui/LookPad.h"
#include "platform/ui/UiInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace host::testing {

// Keeps the two ways of being hit apart: clicks come through a Button's onClick, presses through
// the OnMouseDown callback. The same type can therefore sit on a panel and on a box in the scene.
class Presses : public platform::Component {
 public:
  int clicks = 0;
  int presses = 0;
  void Count() { ++clicks; }
  void OnMouseDown() override { ++presses; }
  // onClick.Add finds the method by this name, so the string must match the one the tests pass.
  static void Register(platform::TypeBuilder<Presses>& t) { t.Op<&Presses::Count>("Count"); }
};
PLATFORM_REGISTER_COMPONENT(Presses);

namespace {

using platform::Vec2;

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class DesktopInputTest : public ::testing::Test {
 protected:
  DesktopInputTest() : input(DesktopInput::Of(world)) {
    // The canvas is 1920 x 1080, so one window pixel is 1.5 canvas units. Canvas y runs up from
    // the bottom, window y down from the top.
    input.SetWindowSize({1280, 720});
    canvas = AddCanvas(world);
  }
  // Declared ahead of input because members are built in the order of declaration, and
  // DesktopInput::Of needs a finished world.
  platform::World world;
  DesktopInput& input;
  platform::GameObject* canvas;
};

TEST_F(DesktopInputTest, EveryKeyReachesTheGameByItsLowerCaseNameForOneFrame) {
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_LSHIFT));
  world.Step(0.02f);
  EXPECT_TRUE(world.input().GetKeyDown("space"));
  EXPECT_TRUE(world.input().GetKeyDown("escape"));
  EXPECT_TRUE(world.input().GetKeyDown("left shift"));
  world.Step(0.02f);
  // No key-up was sent, so the empty list shows that a key-down lasts one step and not until the
  // release.
  EXPECT_TRUE(world.input().keysDown.empty());
}

TEST_F(DesktopInputTest, KeysHoldTheJoystickAndTheJumpButton) {
  auto* stick = AddPanel(world, canvas, "Stick", {100, 100}, {300, 300}, {1, 1, 1, 1})->AddComponent<platform::Joystick>();
  auto* jump = AddPanel(world, canvas, "Jump", {1600, 100}, {200, 200}, {1, 1, 1, 1})->AddComponent<platform::JumpButton>();

  input.Handle(Key(SDL_KEYDOWN, SDLK_w));
  input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
  input.Handle(Key(SDL_KEYDOWN, SDLK_j));
  world.Step(0.02f);
  // Up and right together give (1, 1), brought to length 1: 1 / sqrt(2) is 0.7071. A letter key
  // and an arrow key combine.
  EXPECT_NEAR(stick->direction().x, 0.7071f, 1e-3);
  EXPECT_NEAR(stick->direction().y, 0.7071f, 1e-3);
  EXPECT_TRUE(stick->walking());
  EXPECT_TRUE(jump->pressed());
  EXPECT_TRUE(world.input().jumpPressed);

  input.Handle(Key(SDL_KEYUP, SDLK_w));
  input.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
  input.Handle(Key(SDL_KEYUP, SDLK_j));
  world.Step(0.02f);
  EXPECT_EQ(stick->direction(), Vec2(0));
  EXPECT_FALSE(stick->walking());
  EXPECT_FALSE(jump->pressed());
  EXPECT_TRUE(world.input().jumpReleased);
}

// With no Joystick or JumpButton in the world, the held keys have to show up in move and jump
// themselves.
TEST_F(DesktopInputTest, WithoutTouchControlsKeysWriteTheInputDirectly) {
  input.Handle(Key(SDL_KEYDOWN, SDLK_a));
  input.Handle(Key(SDL_KEYDOWN, SDLK_RSHIFT));
  world.Step(0.02f);
  EXPECT_EQ(world.input().move, Vec2(-1, 0));
  EXPECT_TRUE(world.input().jump);
}

TEST_F(DesktopInputTest, AClickPressesTheButtonUnderItAndNotTheSceneBehind) {
  // The panel covers 100 to 300 both ways, so its centre is (200, 200): 200 / 1.5 = 133 pixels
  // from the left and 720 - 133 = 587 from the top.
  platform::GameObject* button = AddPanel(world, canvas, "Play", {100, 100}, {200, 200}, {1, 1, 1, 1});
  button->AddComponent<platform::Button>();
  auto* counter = button->AddComponent<Presses>();
  button->GetComponent<platform::Button>()->onClick.Add(counter, "Count");
  // From z = -10 the camera looks along z at a box around the origin, which puts the box at the
  // middle of the window, (640, 360), where no panel lies.
  AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
  platform::GameObject* box = AddShape(world, "cube", {0, 0, 0}, 4, {1, 1, 1, 1});
  box->AddComponent<platform::BoxCollider>();
  auto* boxPresses = box->AddComponent<Presses>();
  platform::PhysicsWorld::Of(world);

  // Canvas (200, 200) is window pixel (133, 587) at 1280 x 720.
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 133, 587));
  world.Step(0.02f);
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 133, 587));
  world.Step(0.02f);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(boxPresses->presses, 0);

  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
  world.Step(0.02f);
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 640, 360));
  world.Step(0.02f);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(boxPresses->presses, 1) << "the ray from the camera through the pointer hits the box";
}

TEST_F(DesktopInputTest, TwoFingersHoldTheStickAndPressAButtonAtOnce) {
  auto* stick = AddPanel(world, canvas, "Stick", {100, 100}, {300, 300}, {1, 1, 1, 1})->AddComponent<platform::Joystick>();
  platform::GameObject* button = AddPanel(world, canvas, "Punch", {1600, 100}, {200, 200}, {1, 1, 1, 1});
  button->AddComponent<platform::Button>();
  auto* counter = button->AddComponent<Presses>();
  button->GetComponent<platform::Button>()->onClick.Add(counter, "Count");
  // SDL gives touch positions as fractions of the window with y from the top, so the canvas point
  // is divided by the canvas size and y is turned over: (250, 250) becomes about (0.130, 0.769).
  auto finger = [&](Uint32 type, long long id, Vec2 canvasPoint) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = canvasPoint.x / 1920;
    e.tfinger.y = 1 - canvasPoint.y / 1080;
    input.Handle(e);
  };

  finger(SDL_FINGERDOWN, 11, {250, 250});  // the stick's centre
  world.Step(0.02f);
  // From 250 to 400 is 150 units, half the stick's width of 300, which is a full deflection of 1.
  finger(SDL_FINGERMOTION, 11, {400, 250});  // dragged to its right edge
  finger(SDL_FINGERDOWN, 12, {1700, 200});
  world.Step(0.02f);
  EXPECT_NEAR(stick->direction().x, 1, 1e-3);
  // The click has counted while the finger is still down, and lifting it below adds none, so
  // onClick fires on the press.
  EXPECT_EQ(counter->clicks, 1);

  finger(SDL_FINGERUP, 11, {400, 250});
  finger(SDL_FINGERUP, 12, {1700, 200});
  world.Step(0.02f);
  EXPECT_EQ(stick->direction(), Vec2(0));
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(DesktopInputTest, ARightDragLooks) {
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 600, 300, SDL_BUTTON_RIGHT));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 640;
  move.motion.y = 280;
  input.Handle(move);
  world.Step(0.02f);
  // 40 window pixels right and 20 up, in canvas units (x 1.5).
  EXPECT_NEAR(world.input().look.x, 60, 1e-3);
  EXPECT_NEAR(world.input().look.y, 30, 1e-3);
  // The right button is still held but no motion arrived, so look falls back to zero: it is the
  // way moved in one step, not the distance from where the drag began.
  world.Step(0.02f);
  EXPECT_EQ(world.input().look, Vec2(0));
}

// A mouse drag over the look pad, reported at 240 Hz, turns the cat by the same angle whatever the
// frame rate: the way travelled in the press frame and up to the release counts like the rest.
TEST(DesktopLook, ADragTurnsTheViewByTheSameAngleAtAnyFrameRate) {
  auto turn = [](float fps) {
    platform::World world;
    DesktopInput& input = DesktopInput::Of(world);
    input.SetWindowSize({1280, 720});
    platform::GameObject* canvas = AddCanvas(world);
    // Canvas x from 960 on is window x from 640 on, so the whole drag, 800 to 1100, stays on the
    // pad.
    AddPanel(world, canvas, "LookPad", {960, 0}, {960, 1080}, {1, 1, 1, 0})->AddComponent<platform::LookPad>();
    auto* mover = world.CreateObject("Cat")->AddComponent<platform::PlayerMover>();
    mover->lookSensitivity = 0.2f;
    const float dt = 1 / fps;
    world.Step(dt);

    // 300 window pixels to the right in half a second.
    constexpr int kReports = 120;
    // Worked out from the start point each time, so the integer division cannot add up errors:
    // at(1) is 802, at(120) exactly 1100.
    auto at = [](int k) { return 800 + 300 * k / kReports; };
    int next = 0;
    double clock = 0;
    while (next <= kReports + 1) {
      clock += dt;
      // Hands over the reports that are due by the end of this frame: about 10 at 24 fps, one or
      // two at 144. The slack of 1e-9 keeps a report due exactly then from slipping into the next
      // frame through rounding.
      for (; next <= kReports + 1 && next / 240.0 <= clock + 1e-9; ++next) {
        if (next == 0) {
          input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, at(0), 400));
        } else if (next <= kReports) {
          SDL_Event e{};
          e.type = SDL_MOUSEMOTION;
          e.motion.x = at(next);
          e.motion.y = 400;
          input.Handle(e);
        } else {
          // Report 0 is the press, 1 to 120 are motions and 121 is the release, at the point where
          // the last motion ended, so it adds no way of its own.
          input.Handle(Mouse(SDL_MOUSEBUTTONUP, at(kReports), 400));
        }
      }
      world.Step(dt);
    }
    // One more step after the release, so that a turn applied a step late is still in the angle.
    world.Step(dt);
    return mover->transform().localEulerAngles().y;
  };
  const float slow = turn(24), usual = turn(60), fast = turn(144);
  // 300 window pixels are 450 canvas units, at 0.2 degrees each.
  EXPECT_NEAR(fast, 90, 0.01f);
  // The tolerance would show a single lost report: 2.5 pixels are 3.75 canvas units, or 0.75
  // degrees.
  EXPECT_NEAR(usual, fast, 0.01f);
  EXPECT_NEAR(slow, fast, 0.01f);
}

}  // namespace
}  // namespace host::testing
