/*
 * Loads a JSON scene that sets up animation, audio and UI components by name, then checks the
 * objects, the callbacks and the load errors. Both tests start from kScene: one loads it unchanged
 * and drives it with pointer events and world steps, the other breaks one value at a time in a
 * parsed copy. Button and joystick events arrive as strings in Hud::calls, which shows their order
 * as well as their arguments.
 */
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Receives the calls wired up in the scene data. Its two methods are registered as named
// operations so the JSON can address them by string, while calls is left unregistered and is read
// directly by the test.
class Hud : public Component {
 public:
  std::vector<std::string> calls;
  void CatWalk(bool on) { calls.push_back(on ? "CatWalk true" : "CatWalk false"); }
  void SelectModeBtn(int mode) { calls.push_back("SelectModeBtn " + std::to_string(mode)); }
  static void Register(TypeBuilder<Hud>& t) { t.Op<&Hud::CatWalk>("CatWalk").Op<&Hud::SelectModeBtn>("SelectModeBtn"); }
};
// The scene uses this string as the component type, not the class name, so the two texts must
// change together.
PLATFORM_REGISTER_COMPONENT_AS(Hud, "SceneDataTestHud");

// Both callbacks point at the component with the id "hud". The onClick entry carries its own
// argument, 2, while the onWalk entry has null and "event", so the joystick supplies the value.
// The error test addresses assets, objects and components by index, so reordering anything here
// breaks its paths.
const char* kScene = R"({
  "assets": [
    {"kind": "AudioClip", "name": "click", "length": 0.2},
    {"kind": "AnimationClip", "name": "Wave", "length": 1, "loop": true},
    {"kind": "AnimatorController", "name": "Cat",
     "parameters": [{"name": "isWalk", "type": "bool"}],
     "states": [{"name": "Idle"}, {"name": "Walk", "clip": "Wave"}],
     "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk", "mode": "if"}]}]}
  ],
  "objects": [
    {"id": "cat", "name": "Cat", "components": [
      {"type": "Animator", "fields": {"controller": {"asset": "Cat"}}},
      {"type": "AudioSource", "fields": {"clip": {"asset": "click"}, "volume": 0.5}},
      {"type": "SceneDataTestHud", "id": "hud"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"size": [1280, 720]}}], "children": [
      {"name": "Timer", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "sizeDelta": [200, 50]}},
        {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25,
                                     "color": [1, 0, 0, 0.5]}},
        {"type": "Text", "fields": {"text": "00:00", "alignment": "MiddleCenter"}}]},
      {"name": "Mode", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
        {"type": "Button", "fields": {"onClick": [[{"ref": "hud"}, "SelectModeBtn", 2]]}}]},
      {"name": "MoveJoystick", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "sizeDelta": [200, 200]}},
        {"type": "Joystick", "fields": {"onWalk": [[{"ref": "hud"}, "CatWalk", null, "event"]]}}]}
    ]}
  ]
})";

TEST(SceneData, ScenesSetTheseComponentsByName) {
  World world;
  auto loaded = LoadSceneDocument(world, nlohmann::json::parse(kScene), "scenes/Hud.json");
  // Stops the test on a failed load, because the lookups below would have no objects to find.
  ASSERT_TRUE(loaded.ok()) << loaded.message();

  GameObject* timer = world.Find("Canvas/Timer");
  ASSERT_TRUE(timer);
  auto* image = timer->GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(timer->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
  // Anchors and pivot are all the top left corner of the 1280 x 720 canvas, so the 200 x 50 rect
  // hangs down from y = 720 to 670.
  EXPECT_EQ(timer->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{0, 670}, {200, 720}}));

  Hud* hud = world.Find("Cat")->GetComponent<Hud>();
  // Press and release both come before the step, and this still counts as one click.
  UiInput::Of(world).PointerDown({640, 360});  // the mode button in the middle
  UiInput::Of(world).PointerUp({640, 360});
  world.Step(0.1f);
  // The stick covers 0..200 on both axes with its centre at 100, 100, so this point is 50 px to
  // the right. The step between press and release lets the walk start before it is stopped.
  UiInput::Of(world).PointerDown({150, 100});  // the joystick, pushed right
  world.Step(0.1f);
  UiInput::Of(world).PointerUp({150, 100});
  world.Step(0.1f);
  // The 2 comes from the scene data; true and false come from the joystick.
  EXPECT_EQ(hud->calls, (std::vector<std::string>{"SelectModeBtn 2", "CatWalk true", "CatWalk false"}));

  auto* animator = world.Find("Cat")->GetComponent<Animator>();
  // Meets the only condition on the Idle to Walk transition; the step that follows lets the
  // animator take it.
  animator->SetBool("isWalk", true);
  world.Step(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_EQ(Audio::Of(world).Played("click"), 1);  // played when enabled
}

TEST(SceneData, BadEnumNamesAndAnimatorDataAreNamedInTheError) {
  World world;
  auto json = nlohmann::json::parse(kScene);
  // Follows the path expected in the message: objects[1] is Canvas, children[0] is Timer and
  // components[1] is its Image.
  json["objects"][1]["children"][0]["components"][1]["fields"]["fillMethod"] = "Radial45";
  auto loaded = LoadSceneDocument(world, json, "scenes/Hud.json");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.message().find("objects[1].children[0].components[1].fields.fillMethod"), std::string::npos)
      << loaded.message();
  EXPECT_NE(loaded.message().find("expected one of Horizontal, Vertical, Radial90, Radial180, Radial360, got 'Radial45'"),
            std::string::npos)
      << loaded.message();

  // Parsed afresh so the bad fillMethod is gone and the unknown state is the only error left.
  json = nlohmann::json::parse(kScene);
  json["assets"][2]["transitions"][0]["to"] = "Run";
  loaded = LoadSceneDocument(world, json, "scenes/Hud.json");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.message().find("transitions[0].to: unknown state 'Run'"), std::string::npos) << loaded.message();
  // Index 2 is the controller asset. The two parts of the message are checked separately, so the
  // text between them may vary.
  EXPECT_NE(loaded.message().find("assets[2]"), std::string::npos) << loaded.message();
}

}  // namespace
}  // namespace platform
