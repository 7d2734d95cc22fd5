/*
 * Checks that a press fires a button's callbacks only if the button is active, interactable and
 * not covered. Menu builds two buttons that pass their own label to one shared probe, so the
 * probe's calls show which button fired and in what order. Taps go through UiInput or
 * ScriptedInput and so through the hit test, while Click calls the button directly.
 */
#include "UiTestScene.h"

#include "platform/ui/ScriptedInput.h"
#include "platform/ui/UiInput.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

struct Menu : UiScene {
  UiProbe* probe = nullptr;
  Button* play = nullptr;
  Button* quit = nullptr;

  Menu() {
    // Created first, because AddButton binds this pointer into the callbacks.
    probe = world.CreateObject("Probe")->AddComponent<UiProbe>();
    play = AddButton("Play", {100, 100}, "play");
    quit = AddButton("Quit", {100, 300}, "quit");
  }
  Button* AddButton(std::string name, Vec2 corner, std::string label) {
    GameObject* o = Place(std::move(name), corner, {200, 100});
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.Add(probe, "Hit", Value(std::move(label)));
    // A label over the button: presses on it still reach the button.
    Place("Label", {10, 10}, {180, 80}, o)->AddComponent<Text>();
    return b;
  }
  void Tap(Vec2 p) {
    UiInput::Of(world).PointerDown(p);
    UiInput::Of(world).PointerUp(p);
    world.Step(0.1f);
  }
};

TEST(Button, PressFiresItsCallbackListOnce) {
  Menu menu;
  menu.Tap({150, 150});   // on the label
  menu.Tap({110, 310});   // on the quit button's own image
  menu.Tap({1000, 1000});  // on nothing
  EXPECT_EQ(menu.probe->calls, (std::vector<std::string>{"play", "quit"}));

  // Click needs no pointer and adds a third call.
  menu.play->Click();
  EXPECT_EQ(menu.probe->calls.size(), 3u);
}

TEST(Button, NotInteractableInactiveOrCoveredButtonsDoNotFire) {
  Menu menu;
  menu.play->interactable = false;
  menu.Tap({150, 150});
  // The interactable flag stops a direct Click as well as a tap.
  menu.play->Click();
  menu.quit->gameObject().SetActive(false);
  menu.Tap({150, 350});
  EXPECT_TRUE(menu.probe->calls.empty());

  // A popup drawn over the play button takes the press.
  menu.play->interactable = true;
  // Added last, so it lies on top, and its area of 0..600 on both axes covers the point tapped
  // next.
  menu.PlaceImage("Popup", {0, 0}, {600, 600});
  menu.Tap({150, 150});
  EXPECT_TRUE(menu.probe->calls.empty());
}

TEST(Button, ScriptedTapPressesThroughTheSameHitTest) {
  Menu menu;
  ScriptedInput& script = ScriptedInput::Of(menu.world);
  script.Tap({150, 350});
  script.Wait(0.1f);
  script.Tap({150, 150});
  // Enough steps for both taps and the wait between them; Done confirms that the script has
  // finished.
  for (int i = 0; i < 6; ++i) menu.world.Step(0.1f);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(menu.probe->calls, (std::vector<std::string>{"quit", "play"}));
}

}  // namespace
}  // namespace platform::testing
