// Every run's physics, navigation, audio and input, and the scenario steps and checks that need
// them: press, input, aim, text, fill, drawn, played, animState.
#include "host/Run.h"
#include "host/scenario/Scenario.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiInput.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

// Passes the scene settings to physics, then sets up the other services in the world. Without a
// SceneManager, physics keeps the gravity and layer collisions it already has, and no navigation
// hook is added.
void SetUpPlatform(platform::World& world, const RunConfig&) {
  auto& physics = platform::PhysicsWorld::Of(world);
  if (auto* scenes = world.Get<platform::SceneManager>()) {
    const auto& settings = scenes->settings();
    physics.SetGravity(settings.gravity);
    // Starting b at a visits each pair of the 32 layers once, a layer with itself included: 32 *
    // 33 / 2 = 528 calls. The pair (3, 7) is set and (7, 3) is not, so one call has to stand for
    // both orders.
    for (int a = 0; a < 32; ++a)
      for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, settings.LayersCollide(a, b));
    // A level with walkable ground gets its navigation mesh as soon as it is built.
    scenes->OnSceneBuilt.push_back([](platform::World& w) {
      if (!w.FindObjectsOfType<platform::NavMeshSource>(true).empty()) platform::NavMeshWorld::Of(w).Build();
    });
  }
  // The returned references are dropped; these calls are made for what they set up in the world.
  platform::NavMeshWorld::Of(world);
  platform::Audio::Of(world);
  // Scripted input writes the pointer before the UI reads it.
  platform::ScriptedInput::Of(world);
  platform::UiInput::Of(world);
}

// The initialiser registers the set-up during static initialisation, so linking this file in is
// enough. The bool only gives the lambda a variable to initialise.
const bool kPlatformRun = [] {
  AddRunSetup(SetUpPlatform);
  return true;
}();

// ---- Steps ----

Step CompilePress(const json& s, const std::string& path, ScenarioParser& p) {
  // Keys and target are parsed once, when the scenario is compiled. The returned step resolves the
  // target each time it runs, so it can name an object that an earlier step brought into being.
  p.AllowKeys(s, path, {"press"});
  Target target = p.ParseTarget(s["press"], JsonKey(path, "press"));
  return [target](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    if (!r.found || !r.object) return StepResult{false, "press: " + r.why};
    // A button is clicked directly and must be active in the hierarchy. An object without one gets
    // the world's press message instead, with no test here of whether it is active.
    if (auto* button = r.object->GetComponent<platform::Button>()) {
      if (!r.object->activeInHierarchy()) return StepResult{false, "press: " + target.text + " is not active"};
      button->Click();
    } else {
      run.world().SendPress(*r.object);
    }
    return StepResult{};
  };
}

// Holds the controls while game time runs, then releases them. {"input": {"move": [0, 1]},
// "seconds": 2} holds move (0, 1) with no look or jump for 2 seconds, then runs one more frame
// with everything at rest. A missing "seconds" counts as 0.
Step CompileInput(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"input", "seconds"});
  const json& in = s["input"];
  std::string at = JsonKey(path, "input");
  if (!in.is_object()) p.Fail(at, "expected an object with move, look and jump");
  p.AllowKeys(in, at, {"move", "look", "jump"});
  auto vec2 = [&](const char* key) {
    // The key is tested first because [] on a const json object is undefined for a missing key. An
    // absent vector means no movement on that control.
    if (!in.contains(key)) return platform::Vec2(0);
    const json& v = in[key];
    std::string where = JsonKey(at, key);
    // The reads of v[0] and v[1] below rely on Fail not returning.
    if (!v.is_array() || v.size() != 2) p.Fail(where, "expected [x, y]");
    return platform::Vec2(static_cast<float>(p.Number(v[0], platform::JsonIndex(where, 0))),
                          static_cast<float>(p.Number(v[1], platform::JsonIndex(where, 1))));
  };
  platform::Vec2 move = vec2("move");
  platform::Vec2 look = vec2("look");
  bool jump = in.contains("jump") && p.Bool(in["jump"], JsonKey(at, "jump"));
  double seconds = s.contains("seconds") ? p.Seconds(s["seconds"], JsonKey(path, "seconds")) : 0;
  return [=](ScenarioRun& run) {
    platform::ScriptedInput::Of(run.world()).Hold(move, look, jump, static_cast<float>(seconds));
    run.RunSeconds(seconds);
    // Let go, so the controls see the release.
    platform::ScriptedInput::Of(run.world()).Hold(platform::Vec2(0), platform::Vec2(0), false, 0);
    run.RunFrames(1);
    return StepResult{};
  };
}

// The tag "MainCamera" wins over the name "Main Camera", which is spelled with a space. The result
// is null when neither finds an object.
platform::GameObject* MainCamera(platform::World& world) {
  if (auto* tagged = world.FindWithTag("MainCamera")) return tagged;
  return world.Find("Main Camera");
}

Step CompileAim(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"aim"});
  Target target = p.ParseTarget(s["aim"], JsonKey(path, "aim"));
  return [target](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    if (!r.found || !r.object) return StepResult{false, "aim: " + r.why};
    platform::GameObject* camera = MainCamera(run.world());
    if (!camera) return StepResult{false, "aim: no main camera (an active object tagged \"MainCamera\")"};
    // Turns the camera once towards the target's position and runs no frame, so whatever steers
    // the camera in later frames can turn it away again.
    camera->transform().LookAt(r.object->transform().position());
    return StepResult{};
  };
}

// ---- Checks ----

Check CompileTextCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"text", "is"});
  Target target = p.ParseTarget(c["text"], JsonKey(path, "text"));
  std::string want = p.Text(p.Need(c, path, "is"), JsonKey(path, "is"));
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    // A target may name a component or an object. If the component is of another type the cast
    // gives null, and the Text is then looked up on the object.
    platform::Text* text = r.component ? dynamic_cast<platform::Text*>(r.component) : nullptr;
    if (!text && r.object) text = r.object->GetComponent<platform::Text>();
    // The reason tells a target that exists but has no text from one that was not found.
    if (!text) return Holds(false, "\"" + want + "\"", r.found ? target.text + " has no text" : r.why);
    return Holds(text->text == want, "\"" + want + "\"", "\"" + text->text + "\"");
  };
}

// Compares an image's fill with a wanted value, bounds included. With "near" 0.5 and the default
// tolerance of 1e-4, a fill of 0.50005 passes and 0.5002 fails.
Check CompileFillCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"fill", "near", "tol"});
  Target target = p.ParseTarget(c["fill"], JsonKey(path, "fill"));
  double want = p.Number(p.Need(c, path, "near"), JsonKey(path, "near"));
  double tol = c.contains("tol") ? p.Number(c["tol"], JsonKey(path, "tol")) : 1e-4;
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    platform::Image* image = r.component ? dynamic_cast<platform::Image*>(r.component) : nullptr;
    if (!image && r.object) image = r.object->GetComponent<platform::Image>();
    std::string expected = fmt::format("fill {} (within {})", want, tol);
    if (!image) return Holds(false, expected, r.found ? target.text + " has no image" : r.why);
    return Holds(std::abs(image->fillAmount() - want) <= tol, expected, fmt::format("{}", image->fillAmount()));
  };
}

// Whether the player sees a UI element: it is in the UI the host draws (active, its image or text
// enabled, on a canvas that is showing).
Check CompileDrawnCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"drawn", "is"});
  Target target = p.ParseTarget(c["drawn"], JsonKey(path, "drawn"));
  bool is = c.contains("is") ? p.Bool(c["is"], JsonKey(path, "is")) : true;
  return [=](ScenarioRun& run) {
    std::string expected = target.text + (is ? " drawn" : " not drawn");
    Resolved r = run.Resolve(target);
    // The object must exist even for "is": false; a target that resolves to no object fails the
    // check rather than counting as not drawn.
    if (!r.object) return Holds(false, expected, r.why.empty() ? "no object" : r.why);
    bool drawn = false;
    // Only items that belong to the object itself count, so a parent whose children alone are
    // drawn is reported as not drawn.
    for (const platform::UiDrawItem& item : platform::BuildUiDrawList(run.world())) drawn = drawn || item.object == r.object;
    return Holds(drawn == is, expected, drawn ? "drawn" : "not drawn");
  };
}

Check CompilePlayedCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"played", "count"});
  std::string clip = p.Text(c["played"], JsonKey(path, "played"));
  // Left empty when "count" is absent, which keeps "any number of plays" apart from an explicit
  // count of 0.
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  struct Listening {
    bool on = false;
  };
  auto& run = p.run();
  // Every "played" check in a scenario comes through here, but audio needs only one mark hook per
  // run. exchange returns the old flag: false for the first check, which adds the hook, and true
  // for later ones, which skip it. The hook holds the run by reference, so it must not outlive it.
  if (!std::exchange(run.State<Listening>().on, true))
    run.OnMark([&run] {
      if (auto* audio = run.world().Get<platform::Audio>()) audio->Mark();
    });
  return [=](ScenarioRun& r) {
    auto* audio = r.world().Get<platform::Audio>();
    // A world without audio counts as 0 plays, so "count": 0 passes there and a check without a
    // count fails.
    int n = audio ? audio->Played(clip) : 0;
    std::string expected = count ? fmt::format("{} play(s) of {}", *count, clip) : "a play of " + clip;
    return Holds(count ? n == *count : n > 0, expected, fmt::format("{}", n));
  };
}

Check CompileAnimStateCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"animState", "is"});
  Target target = p.ParseTarget(c["animState"], JsonKey(path, "animState"));
  std::string want = p.Text(c["is"], JsonKey(path, "is"));
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    // As with text, a named component is tried first and then the object's own Animator. The state
    // name must match exactly.
    platform::Animator* animator = r.component ? dynamic_cast<platform::Animator*>(r.component) : nullptr;
    if (!animator && r.object) animator = r.object->GetComponent<platform::Animator>();
    if (!animator) return Holds(false, "state \"" + want + "\"", r.found ? target.text + " has no animator" : r.why);
    return Holds(animator->currentStateName() == want, "state \"" + want + "\"",
                 "\"" + animator->currentStateName() + "\"");
  };
}

// Each name is the JSON key that selects the compile function, and that function reads its main
// value under the same key, so a rename has to change both.
const bool kPlatformSteps = [] {
  auto& r = ScenarioRegistry::Global();
  r.AddStep("press", CompilePress);
  r.AddStep("input", CompileInput);
  r.AddStep("aim", CompileAim);
  r.AddCheck("text", CompileTextCheck);
  r.AddCheck("fill", CompileFillCheck);
  r.AddCheck("drawn", CompileDrawnCheck);
  r.AddCheck("played", CompilePlayedCheck);
  r.AddCheck("animState", CompileAnimStateCheck);
  return true;
}();

}  // namespace
}  // namespace host
