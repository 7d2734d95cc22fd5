/*
 * Drives the joystick, look pad and jump button with pointer events, and checks both the world's
 * input state and the callbacks they fire. Controls builds the layout; a test then sends pointer
 * events and calls Frame, which steps the world so the controls can update the input. Calls
 * empties the probe's log as it returns it, so a check sees only what fired since the previous
 * one. The last tests use ScriptedInput in place of a pointer, first with the controls and then in
 * a bare world.
 */
#include "UiTestScene.h"

#include "platform/ui/Joystick.h"
#include "platform/ui/JumpButton.h"
#include "platform/ui/LookPad.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/UiInput.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// The touch layout: a stick bottom left (centre 200, 200, reach 100 px), the look pad over the
// right half, the jump button inside it at the bottom right.
struct Controls : UiScene {
  UiProbe* probe = nullptr;
  Joystick* stick = nullptr;
  LookPad* pad = nullptr;
  JumpButton* jump = nullptr;
  GameObject* knob = nullptr;

  Controls() {
    probe = world.CreateObject("Player")->AddComponent<UiProbe>();
    GameObject* s = Place("MoveJoystick", {100, 100}, {200, 200});
    s->AddComponent<Image>();
    stick = s->AddComponent<Joystick>();
    // AddFromEvent passes on the value the event carries, which is how the log tells "walk true"
    // from "walk false". onMove is bound with plain Add and logs only "moved".
    stick->onWalk.AddFromEvent(probe, "Walk");
    stick->onMove.Add(probe, "Moved");
    knob = world.CreateObject("Knob", s);
    knob->AddComponent<RectTransform>()->sizeDelta = {60, 60};
    stick->handle = knob;

    GameObject* p = Place("LookPanel", {960, 0}, {960, 1080});
    // The image is invisible, yet presses on this area still reach the pad.
    p->AddComponent<Image>()->color = Color::Clear();
    pad = p->AddComponent<LookPad>();
    pad->onTouched.Add(probe, "Touched");

    // Placed after the look pad, so it is drawn above it and wins the presses where they overlap,
    // x 1700..1850 and y 100..250. Creating it earlier would give those presses to the pad.
    GameObject* j = Place("JumpButton", {1700, 100}, {150, 150});
    j->AddComponent<Image>();
    jump = j->AddComponent<JumpButton>();
    jump->onJump.AddFromEvent(probe, "Jump");
  }
  UiInput& pointer() { return UiInput::Of(world); }
  // One frame is 0.1 s; the durations in the scripted test count on this.
  void Frame() { world.Step(0.1f); }
  std::vector<std::string> Calls() {
    auto out = probe->calls;
    probe->calls.clear();
    return out;
  }
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(Joystick, DragWalksWritesTheDirectionAndReleaseStops) {
  Controls c;
  c.pointer().PointerDown({200, 200});  // the centre: no direction yet
  c.Frame();
  EXPECT_EQ(c.world.input().move, Vec2(0));
  EXPECT_TRUE(c.Calls().empty());

  // 50 px from the centre over a reach of 100 px gives 0.5. The knob moves by the same 50 px.
  c.pointer().PointerMove({250, 200});
  c.Frame();
  ExpectNear(c.world.input().move, {0.5f, 0});
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"walk true", "moved"}));
  EXPECT_EQ(c.knob->GetComponent<RectTransform>()->anchoredPosition, Vec2(50, 0));

  c.Frame();  // held still: the direction stays, nothing fires
  ExpectNear(c.world.input().move, {0.5f, 0});
  EXPECT_TRUE(c.Calls().empty());

  // 400 px up would be 4, cut to 1. Walking has already begun, so only "moved" fires.
  c.pointer().PointerMove({200, 600});  // far outside the stick: still its finger, clamped to full
  c.Frame();
  ExpectNear(c.world.input().move, {0, 1});
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"moved"}));

  // Release sets the direction to zero, which is itself a change, so "moved" fires along with
  // "walk false".
  c.pointer().PointerUp({200, 600});
  c.Frame();
  EXPECT_EQ(c.world.input().move, Vec2(0));
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"walk false", "moved"}));
  EXPECT_EQ(c.knob->GetComponent<RectTransform>()->anchoredPosition, Vec2(0));
}

TEST(Joystick, DeadZoneAndDiagonalLength) {
  Controls c;
  c.stick->deadZone = 0.2f;
  c.pointer().PointerDown({210, 210});  // length 0.14: inside the dead zone
  c.Frame();
  EXPECT_EQ(c.world.input().move, Vec2(0));
  EXPECT_FALSE(c.stick->walking());
  // The offset 200, 200 over the reach is 2, 2; dividing by its length of about 2.83 leaves 0.7071
  // on each axis.
  c.pointer().PointerMove({400, 400});  // a diagonal beyond the reach is cut to length 1
  c.Frame();
  ExpectNear(c.world.input().move, {0.70710678f, 0.70710678f});
}

TEST(Joystick, SwitchingItOffMidDragStopsTheWalk) {
  Controls c;
  // A press off the centre gives a direction at once, with no move needed: 100 px to the right is
  // full reach.
  c.pointer().PointerDown({300, 200});
  c.Frame();
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"walk true", "moved"}));
  // There is no Frame before the checks: deactivation itself must clear the input and fire the
  // callbacks, or the player would keep walking.
  c.stick->gameObject().SetActive(false);
  EXPECT_EQ(c.world.input().move, Vec2(0));
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"walk false", "moved"}));
  // The finger was never lifted, and its further moves must not revive the stick.
  c.pointer().PointerMove({350, 200});
  c.Frame();
  EXPECT_EQ(c.world.input().move, Vec2(0));
}

TEST(LookPad, DragDeltaIsTheFramesLookAndATouchFires) {
  Controls c;
  c.pad->sensitivity = 2;
  c.pointer().PointerDown({1000, 500});
  c.Frame();
  EXPECT_EQ(c.world.input().look, Vec2(0));
  // The pointer moved by 10, -3, which the sensitivity of 2 turns into 20, -6. The press alone
  // gave no look, as there was no earlier position to compare with.
  c.pointer().PointerMove({1010, 497});
  c.Frame();
  EXPECT_EQ(c.world.input().look, Vec2(20, -6));
  c.Frame();  // no movement, no look
  EXPECT_EQ(c.world.input().look, Vec2(0));
  c.pointer().PointerUp({1010, 497});
  c.Frame();
  // One touch fires once, whatever the number of moves and frames before its release.
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"touched"}));
  EXPECT_FALSE(c.pad->touching());
}

TEST(JumpButton, PressAndReleaseAreHeldAndEdgeFlags) {
  Controls c;
  c.pointer().PointerDown({1750, 150});  // over the look pad too, but the button is on top
  c.Frame();
  EXPECT_TRUE(c.world.input().jump);
  EXPECT_TRUE(c.world.input().jumpPressed);
  // A second frame with the button still down separates the held flag, which stays true, from the
  // pressed flag, which lasts one frame.
  c.Frame();
  EXPECT_TRUE(c.world.input().jump);
  EXPECT_FALSE(c.world.input().jumpPressed);
  c.pointer().PointerUp({1750, 150});
  c.Frame();
  EXPECT_FALSE(c.world.input().jump);
  EXPECT_TRUE(c.world.input().jumpReleased);
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"jump true", "jump false"}));
}

TEST(TouchControls, TwoFingersWalkAndLookAtOnce) {
  Controls c;
  // The last argument is the pointer id. It ties later moves and the release to the control each
  // finger first pressed.
  c.pointer().PointerDown({200, 200}, 1);
  c.pointer().PointerDown({1200, 500}, 2);
  c.Frame();
  c.pointer().PointerMove({200, 300}, 1);
  c.pointer().PointerMove({1190, 500}, 2);
  c.Frame();
  ExpectNear(c.world.input().move, {0, 1});
  EXPECT_EQ(c.world.input().look, Vec2(-10, 0));
  c.pointer().PointerUp({1190, 500}, 2);  // lifting the look finger leaves the stick held
  c.Frame();
  ExpectNear(c.world.input().move, {0, 1});
  EXPECT_EQ(c.world.input().look, Vec2(0));
  c.pointer().PointerUp({200, 300}, 1);
  c.Frame();
  EXPECT_EQ(c.world.input().move, Vec2(0));
  // "touched" comes first because the stick was pressed at its centre and has no direction until
  // the second frame.
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"touched", "walk true", "moved", "walk false", "moved"}));
  EXPECT_FALSE(c.pad->touching());
}

TEST(ScriptedInput, DrivesTheControlsLikeAFinger) {
  Controls c;
  ScriptedInput& script = ScriptedInput::Of(c.world);
  // Hold takes the move, the look, the jump state and the seconds. At 0.1 s a frame the two holds
  // last three and two frames and the wait one, so the seventh frame runs after the script has
  // ended.
  script.Hold({0, 1}, {0, 0}, false, 0.3f);
  script.Hold({0, 1}, {5, 0}, true, 0.2f);
  script.Wait(0.1f);

  std::vector<Vec2> moves;
  std::vector<Vec2> looks;
  for (int i = 0; i < 7; ++i) {
    c.Frame();
    moves.push_back(c.world.input().move);
    looks.push_back(c.world.input().look);
  }
  EXPECT_EQ(moves, (std::vector<Vec2>{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}}));
  // The look of 5, 0 applies to each frame of the hold and is not spread over it.
  EXPECT_EQ(looks, (std::vector<Vec2>{{0, 0}, {0, 0}, {0, 0}, {5, 0}, {5, 0}, {0, 0}, {0, 0}}));
  // The direction is the same in both holds, so "walk true" and "moved" do not repeat when the
  // second begins.
  EXPECT_EQ(c.Calls(), (std::vector<std::string>{"walk true", "moved", "touched", "jump true", "walk false", "moved",
                                                 "jump false"}));
  EXPECT_FALSE(c.pad->touching()) << "the finger leaves the pad when the look ends";
  EXPECT_TRUE(script.Done());
}

TEST(ScriptedInput, WritesInputDirectlyWithoutControls) {
  World world;
  ScriptedInput& script = ScriptedInput::Of(world);
  script.Hold({1, 0}, {0, 3}, true, 0.1f);
  // Queued behind the hold, so the key goes down in the second step, the same one that releases
  // the jump, and is no longer reported as newly pressed in the third.
  script.PressKey("space");
  world.Step(0.1f);
  EXPECT_EQ(world.input().move, Vec2(1, 0));
  EXPECT_EQ(world.input().look, Vec2(0, 3));
  EXPECT_TRUE(world.input().jumpPressed);
  world.Step(0.1f);
  EXPECT_TRUE(world.input().GetKeyDown("space"));
  EXPECT_EQ(world.input().move, Vec2(0));
  EXPECT_TRUE(world.input().jumpReleased);
  world.Step(0.1f);
  EXPECT_FALSE(world.input().GetKeyDown("space"));
}

}  // namespace
}  // namespace platform::testing
