/*
 * Runs whole scenarios, written as JSON text, through the scenario runner and judges it by its
 * exit code and printed output. A test writes project and scene files, hands the text to Run and
 * looks for fragments in output, while the checks inside the text judge the world itself. Counter
 * is the component those scenes carry: steps change it through its registered operations and
 * fields, and checks read the same fields back. One large table covers single outcomes, most of
 * them refusals; separate tests cover plugged-in layers, target resolving, nesting limits,
 * screenshots and stored preferences.
 */
#include "host/scenario/Scenario.h"
#include "tests/host/ScenarioFixture.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace host {
namespace {

using namespace platform;

// Shows what the steps did through its fields, so checks can read it back.
class Counter : public Component {
 public:
  int count = 0;
  // Goes up once per Update, so with a fixed frame time it tells how long a step played: a wait of
  // 0.5 s at 0.1 s a frame adds 5.
  int frames = 0;
  std::string label;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> spots;
  Ref<Counter> buddy;
  // Written during Update and not when the object is moved, so a scenario that places the object
  // has to play a frame before it checks this field.
  Vec3 seen{0};
  // Starts true, so the false that a focus step brings about can be told from a callback that
  // never came.
  bool focused = true;
  bool online = true;
  float utc = 0;

  void Update() override {
    ++frames;
    seen = transform().position();
    // Without a Device, online keeps its last value. With one, a change of reachability shows here
    // only after the next frame.
    if (auto* d = world().Get<Device>()) online = d->IsOnline();
  }
  void OnApplicationFocus(bool f) override { focused = f; }
  void Add(int n) { count += n; }
  void Shout() { Log::Infof("Counter says {}", label); }
  // Buzz and the two link operations take the Device as given, so a scenario that calls them needs
  // a world that has one.
  void Buzz() { world().Get<Device>()->Vibrate(); }
  void OpenSite() { world().Get<Device>()->OpenURL("https://example.org/cat"); }
  void OpenNothing() { world().Get<Device>()->OpenURL(""); }
  // The scenario plays a frame between this call and its check of the new scene; nothing here
  // relies on the scene having changed when the call returns.
  void GoTo(std::string scene) { SceneManager::Of(world()).LoadScene(scene); }
  // Subtracts in double and narrows last. 1767225600 is 2026-01-01T00:00:00Z in Unix seconds, the
  // start the core scenario sets. A float of that size moves in steps of 128 s, so narrowing first
  // would lose the 3601.4 that the check looks for.
  void ReadClock() { utc = static_cast<float>(world().clock().UtcSeconds() - 1767225600.0); }

  // The strings given here are what scenario text and scene files use, as in "Counter.count" or
  // "Counter.Add". After a rename, a scenario that still has the old name is refused with exit
  // code 2 before its first step.
  static void Register(TypeBuilder<Counter>& t) {
    t.Field("count", &Counter::count)
        .Field("frames", &Counter::frames)
        .Field("label", &Counter::label)
        .Field("target", &Counter::target)
        .Field("spots", &Counter::spots)
        .Field("buddy", &Counter::buddy)
        .Field("seen", &Counter::seen)
        .Field("focused", &Counter::focused)
        .Field("online", &Counter::online)
        .Field("utc", &Counter::utc)
        .Op<&Counter::Add>("Add")
        .Op<&Counter::Shout>("Shout")
        .Op<&Counter::Buzz>("Buzz")
        .Op<&Counter::OpenSite>("OpenSite")
        .Op<&Counter::OpenNothing>("OpenNothing")
        .Op<&Counter::GoTo>("GoTo")
        .Op<&Counter::ReadClock>("ReadClock");
  }
};
// Makes the name "Counter" known to the "type" entries of the scenes and to targets such as
// "Counter.label". A name that is not registered, like "Nope" in the table below, is refused.
PLATFORM_REGISTER_COMPONENT(Counter);

// googletest builds a new fixture for each test, so these files are written again every time. A
// test may then write its own project.json over this one, as the Twins and Pair tests do.
class ScenarioTest : public ScenarioFixture {
 protected:
  // Menu comes first in the build list, so a scenario without a "scene" key starts there, in a
  // scene that has no Counter. Scenarios that need one ask for Play. Bowl stands at x = 5, so a
  // place near it gives a position that cannot be mistaken for the Cat's own start.
  ScenarioTest() {
    Write("project.json", R"({"buildList": ["Menu", "Play"]})");
    Write("scenes/Menu.json", R"({"objects": []})");
    Write("scenes/Play.json", R"({"objects": [
        {"name": "Cat", "components": [{"type": "Counter"}]},
        {"name": "Bowl", "transform": {"position": [5, 0, 0]}, "children": [{"name": "Food"}]}]})");
  }
};

// The frame counts hang together at 0.1 s a frame: the wait gives 5, three frames make 8, the
// until plays 4 more to reach 12, and the single frames after the two place steps make 14. That is
// 1.4 s on the clock, so after advancing 3600 s ReadClock gives 3601.4. A frame added before that
// step changes the expected number.
TEST_F(ScenarioTest, CoreStepsAndChecksDriveAndReadTheWorld) {
  // A mark starts the counting of logs, vibrations and opened links afresh: after "talk" there are
  // two shouts and one vibration, after "quiet" none. Placing the Cat near Bowl at (5, 0, 0) with
  // offset (0, 1, 0) gives (5, 1, 0). Switching Bowl off makes Food inactive through its parent,
  // while Food's own flag, read with "self", stays on.
  int code = Run(R"({
    "name": "core steps", "scene": "Play", "frameTime": 0.1, "seed": 3,
    "prefs": {"Quest": 2}, "device": {"reachability": "none"},
    "clock": {"utc": "2026-01-01T00:00:00Z"},
    "steps": [
      {"expect": {"scene": "Play"}},
      {"expect": {"pref": "Quest", "is": 2}},
      {"prefs": {"Quest": 5}},
      {"expect": {"pref": "Quest", "is": 5}},
      {"call": "Counter.Add", "args": [3]},
      {"expect": {"value": "Counter.count", "is": 3}},
      {"set": "Counter.label", "value": "meow"},
      {"set": "Counter.target", "value": "path:Bowl/Food"},
      {"expect": {"value": "Counter.target", "is": "path:Bowl/Food"}},
      {"expect": {"exists": "Counter.target"}},
      {"expect": {"exists": "path:Bowl/Water", "is": false}},
      {"wait": 0.5},
      {"expect": {"value": "Counter.frames", "is": 5}},
      {"frames": 3},
      {"expect": {"value": "Counter.frames", "is": 8}},
      {"expect": {"value": "Counter.online", "is": false}},
      {"device": {"reachability": "lan"}},
      {"until": {"value": "Counter.frames", "is": 12}, "timeout": 1},
      {"expect": {"value": "Counter.online", "is": true}},
      {"place": "path:Cat", "near": "path:Bowl", "offset": [0, 1, 0]},
      {"frames": 1},
      {"expect": {"value": "Counter.seen", "is": [5, 1, 0]}},
      {"place": "path:Cat", "position": [1, 2, 3.0001]},
      {"frames": 1},
      {"expect": {"value": "Counter.seen", "is": [1, 2, 3], "tol": 0.001}},
      {"active": "path:Bowl", "value": false},
      {"expect": {"active": "path:Bowl/Food", "is": false}},
      {"expect": {"active": "path:Bowl/Food", "self": true}},
      {"expect": {"not": {"active": "path:Bowl"}}},
      {"mark": "talk"},
      {"call": "Counter.Shout"},
      {"call": "Counter.Shout"},
      {"call": "Counter.Buzz"},
      {"call": "Counter.OpenSite"},
      {"expect": {"log": "Counter says meow", "count": 2}},
      {"expect": {"log": "Counter says", "match": "prefix", "level": "info"}},
      {"expect": {"noLog": "Counter says", "match": "prefix", "level": "error"}},
      {"expect": {"logOrder": ["Counter says meow", "Vibrate"], "match": "contains"}},
      {"expect": {"vibrations": 1}},
      {"expect": {"opened": "https://example.org/cat", "count": 1}},
      {"mark": "quiet"},
      {"expect": {"noLog": "meow", "match": "contains"}},
      {"expect": {"vibrations": 0}},
      {"expect": {"not": {"opened": "https://example.org/cat"}}},
      {"focus": false},
      {"expect": {"value": "Counter.focused", "is": false}},
      {"clock": {"advanceSeconds": 3600}},
      {"call": "Counter.ReadClock"},
      {"expect": {"value": "Counter.utc", "is": 3601.4, "tol": 0.01}},
      {"expect": {"timeScale": 1}},
      {"call": "Counter.GoTo", "args": ["Menu"]},
      {"frames": 1},
      {"expect": {"scene": "Menu"}},
      {"expect": {"exists": "Counter", "is": false}}
    ]})");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("scenario: core steps"), std::string::npos);
  // 30 expect steps and the one until, which counts as a check once it holds. Steps that only act,
  // such as call or set, add nothing, so the total shows that no check was skipped.
  EXPECT_NE(output.find("31 passed, 0 failed"), std::string::npos) << output;
}

// One scenario text and the way its run has to end.
struct Outcome {
  // Used twice: it heads the message when the case fails, and the case's test name is made from
  // it.
  const char* what;
  const char* text;
  // 0 when nothing failed, 1 when a step or a picture failed during the run, 2 when the text was
  // refused before its first step.
  int code;
  // Fragments that must all occur in the output, in any order. Keeping them short leaves the
  // wording around them free to change.
  std::vector<std::string> pieces;
};

// WithParamInterface brings only the parameter and is no test base itself, so it can be joined to
// ScenarioTest, and each case starts with the Menu and Play scenes on disk.
class ScenarioOutcomeTest : public ScenarioTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ScenarioOutcomeTest, ExitCodeAndMessage) {
  const Outcome& o = GetParam();
  // Run comes first because it fills the output that the loop below searches. A wrong code does
  // not end the test, so missing fragments are reported along with it.
  EXPECT_EQ(Run(o.text), o.code) << o.what << "\n" << output;
  for (auto& piece : o.pieces) EXPECT_NE(output.find(piece), std::string::npos) << o.what << "\n" << output;
}

// Exit code 1 or 2 depends on when a mistake shows. Menu has no Counter, yet "Counter.Add" names a
// registered type, so it fails only at its step, with 1; "Nope" is no type at all and gives 2.
// Messages count steps from 1 and JSON elements from 0, hence "step 2 (steps[1])". A failed check
// ends the run: the Nowhere check after it would fail as well, yet the total says 1 failed. The
// limit of 5184000 frames equals 86400 seconds at 60 frames each.
INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioOutcomeTest, ::testing::Values(
    Outcome{"all checks hold", R"({"steps": [{"expect": {"scene": "Menu"}}, {"wait": 0.1}, {"expect": {"timeScale": 1}}]})", 0,
            {"2 passed, 0 failed"}},
    Outcome{"no checks", R"({"steps": []})", 0, {"0 passed, 0 failed"}},
    Outcome{"a failed check stops the run", R"({"scene": "Play", "steps": [
              {"expect": {"scene": "Play"}}, {"expect": {"pref": "Quest", "is": 1}}, {"expect": {"scene": "Nowhere"}}]})", 1,
            {"step 2 (steps[1]) failed", "expected Quest = 1, found 0", "1 passed, 1 failed"}},
    Outcome{"until gives up at the timeout", R"({"scene": "Play", "steps": [{"until": {"value": "Counter.count", "is": 1}, "timeout": 0.5}]})", 1,
            {"step 1", "did not hold within 0.5 s", "found 0", "0 passed, 1 failed"}},
    Outcome{"a step with nothing to act on", R"({"steps": [{"call": "Counter.Add", "args": [1]}]})", 1,
            {"step 1 (steps[0]) failed", "no live Counter", "0 passed, 1 failed"}},
    Outcome{"a log check shows what came", R"({"steps": [{"expect": {"log": "Hello"}}]})", 1,
            {"expected a log line \"Hello\"", "Loaded scene Menu"}},
    // Too many digits for an index used to escape the file check as an exception.
    Outcome{"a list index too big", R"({"steps": [{"expect": {"value": "Counter.spots[99999999999]", "is": "path:Cat"}}]})", 2,
            {"steps[0].expect.value: a list element is written \"Type.field[2]\""}},
    Outcome{"a field of a value that holds no component", R"({"steps": [{"expect": {"value": "Counter.label.count", "is": 1}}]})", 2,
            {"steps[0].expect.value: Counter.label holds no component, so it has no field 'count'"}},
    Outcome{"an unknown field further on", R"({"steps": [{"expect": {"value": "Counter.buddy.lable", "is": 1}}]})", 2,
            {"unknown field 'lable' of Counter"}},
    Outcome{"a time scale out of range", R"({"steps": [{"timeScale": -1}]})", 2, {"steps[0].timeScale: expected a time scale from 0 to 100"}},
    Outcome{"an empty anyOf", R"({"steps": [{"expect": {"anyOf": []}}]})", 2, {"steps[0].expect.anyOf: expected a list of checks"}},
    Outcome{"a bad check inside anyOf", R"({"steps": [{"expect": {"anyOf": [{"scene": "Menu"}, {"colour": 1}]}}]})", 2,
            {"steps[0].expect.anyOf[1]: unknown check 'colour'"}},
    Outcome{"a position without where", R"({"steps": [{"expect": {"position": "path:Cat"}}]})", 2, {"a position check needs \"near\""}},
    Outcome{"a screenshot in a build that draws nothing", R"({"steps": [{"screenshot": "a.png"}]})", 1,
            {"the screenshot a.png was not taken: this build draws no pictures", "0 passed, 1 failed"}},
    Outcome{"malformed JSON", R"({"steps": [)", 2, {"s.json", "malformed JSON"}},
    Outcome{"no steps", R"({"name": "x"})", 2, {"s.json: steps: a scenario needs an array of steps"}},
    Outcome{"unknown set-up key", R"({"sceen": "Play", "steps": []})", 2, {"s.json: sceen: unknown key 'sceen'"}},
    Outcome{"unknown step", R"({"steps": [{"wait": 1}, {"jump": true}]})", 2, {"s.json: steps[1]: unknown step 'jump'"}},
    Outcome{"unknown check", R"({"steps": [{"expect": {"colour": "red"}}]})", 2, {"steps[0].expect: unknown check 'colour'"}},
    Outcome{"two actions in a step", R"({"steps": [{"wait": 1, "frames": 2}]})", 2, {"steps[0]", "found 'frames' and 'wait'"}},
    Outcome{"a step of a later layer", R"({"steps": [{"wait": 1}, {"ads": {}}]})", 2, {"steps[1]: 'ads' is not available in this build"}},
    Outcome{"a press", R"({"steps": [{"press": "path:Cat"}]})", 2, {"steps[0]: 'press' is not available in this build"}},
    Outcome{"a check of a later layer", R"({"steps": [{"expect": {"not": {"played": "meow"}}}]})", 2,
            {"steps[0].expect.not: 'played' is not available in this build"}},
    Outcome{"a set-up key of a later layer", R"({"remoteConfig": {"origin": "remote"}, "steps": []})", 2,
            {"s.json: remoteConfig: 'remoteConfig' is not available in this build"}},
    Outcome{"unknown component type", R"({"steps": [{"expect": {"value": "Nope.count", "is": 1}}]})", 2,
            {"steps[0].expect.value: unknown component type 'Nope'"}},
    Outcome{"unknown field", R"({"steps": [{"set": "Counter.cont", "value": 1}]})", 2, {"steps[0].set: unknown field 'cont' of Counter"}},
    Outcome{"unknown operation", R"({"steps": [{"call": "Counter.Jump"}]})", 2, {"steps[0].call: Counter has no operation 'Jump'"}},
    Outcome{"wrong argument count", R"({"steps": [{"call": "Counter.Add"}]})", 2, {"steps[0].args: Counter.Add takes 1 argument"}},
    Outcome{"wrong value type", R"({"steps": [{"set": "Counter.count", "value": "x"}]})", 2, {"steps[0].value: expected an integer"}},
    Outcome{"misspelt step key", R"({"steps": [{"wait": 1, "timout": 3}]})", 2, {"steps[0].timout: unknown key 'timout'"}},
    Outcome{"integer too big", R"({"prefs": {"Quest": 5000000000}, "steps": []})", 2,
            {"prefs.Quest: out of range: 5000000000 does not fit an integer"}},
    Outcome{"bad reachability", R"({"device": {"reachability": "wifi"}, "steps": []})", 2, {"device.reachability: expected \"none\", \"carrier\" or \"lan\""}},
    Outcome{"bad match", R"({"steps": [{"expect": {"log": "x", "match": "regex"}}]})", 2, {"steps[0].expect.match"}},
    Outcome{"first scene not in the build list", R"({"scene": "Garden", "steps": []})", 2, {"scene: no scene named 'Garden'"}},
    // Values that would never end the run, or a frame that moves no time.
    Outcome{"an endless wait", R"({"steps": [{"wait": 1e30}]})", 2, {"steps[0].wait: expected seconds from 0 to 86400"}},
    Outcome{"a negative wait", R"({"steps": [{"wait": -1}]})", 2, {"steps[0].wait: expected seconds from 0"}},
    Outcome{"an endless timeout", R"({"steps": [{"until": {"scene": "Menu"}, "timeout": 1e30}]})", 2, {"steps[0].timeout: expected seconds"}},
    Outcome{"too many frames", R"({"steps": [{"frames": 2000000000}]})", 2, {"steps[0].frames: expected 0 to 5184000 frames"}},
    Outcome{"a vanishing frame time", R"({"frameTime": 1e-30, "steps": []})", 2, {"frameTime: expected seconds between 0.001 and 1"}},
    Outcome{"a frame time over a second", R"({"frameTime": 2, "steps": []})", 2, {"frameTime: expected seconds between"}},
    // A malformed step anywhere means nothing runs: the first step would have failed.
    Outcome{"malformed late step", R"({"steps": [{"expect": {"scene": "Nowhere"}}, {"wait": "long"}]})", 2, {"steps[1].wait: expected a number"}}),
    [](const ::testing::TestParamInfo<Outcome>& info) {
      // googletest takes only letters, digits and underscores here and needs each name once per
      // suite, so two texts that differ only in punctuation would clash. "a list index too big"
      // becomes a_list_index_too_big.
      std::string name;
      // A plain char may be negative, and isalnum is undefined for such values, hence the cast.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Each function registered here runs while the text is compiled: it reads its piece of JSON and
// returns a closure, which the run calls later when its turn comes.
TEST_F(ScenarioTest, LayersPlugInStepsChecksAndSetUpKeys) {
  // Reached by type through State<Pokes>(), so the set-up key, the step and the check of one run
  // work on the same object without knowing each other.
  struct Pokes {
    int count = 0;
    int atMark = 0;
  };
  // The registry is global and keeps what is added, which is why the second Run below can use
  // "poke" without registering it again.
  auto& registry = ScenarioRegistry::Global();
  registry.AddSetup("pokeStart", [](const nlohmann::json& v, const std::string& path, ScenarioParser& p) -> SetupAction {
    int start = p.Integer(v, path);
    return [start](ScenarioRun& run) { run.State<Pokes>().count = start; };
  });
  registry.AddStep("poke", [](const nlohmann::json& s, const std::string& path, ScenarioParser& p) -> Step {
    p.AllowKeys(s, path, {"poke"});
    // Indexing a const json with an absent key is undefined in nlohmann's library. Here the key is
    // present, because it is what led to this function.
    int times = p.Integer(s["poke"], path + ".poke");
    return [times](ScenarioRun& run) {
      run.State<Pokes>().count += times;
      return StepResult{};
    };
  });
  registry.AddCheck("pokes", [](const nlohmann::json& c, const std::string& path, ScenarioParser& p) -> Check {
    int want = p.Integer(c["pokes"], path + ".pokes");
    ScenarioRun& run = p.run();
    // The check counts pokes since the last mark, so it hooks into marks while it is compiled,
    // before a step has run. Several "pokes" checks add several handlers, which store the same
    // number and do no harm to each other. The captured reference stands for the run itself, so
    // the run has to outlive the handler.
    run.OnMark([&run] { run.State<Pokes>().atMark = run.State<Pokes>().count; });
    return [want](ScenarioRun& r) {
      // Starting at 10, two pokes make 12 and the first check wants 2, so the run must also mark
      // once after set-up, which puts atMark at 10. The "m" mark moves it to 12, and one more poke
      // gives 13 - 12 = 1.
      int n = r.State<Pokes>().count - r.State<Pokes>().atMark;
      return CheckResult{n == want, std::to_string(want) + " pokes", std::to_string(n)};
    };
  });
  EXPECT_EQ(Run(R"({"pokeStart": 10, "steps": [{"poke": 2}, {"expect": {"pokes": 2}}, {"mark": "m"}, {"poke": 1},
                                                {"expect": {"pokes": 1}}, {"expect": {"not": {"pokes": 3}}}]})"), 0)
      << output;
  EXPECT_EQ(Run(R"({"steps": [{"poke": 2}, {"expect": {"pokes": 3}}]})"), 1) << output;
  // The runner puts the check's two texts into "expected ..., found ...", so a layer's check
  // returns the bare phrases only.
  EXPECT_NE(output.find("expected 3 pokes, found 2"), std::string::npos) << output;
}

// Sleeper comes first in the file but is inactive, so "Counter" means the one on Awake. Once Awake
// is switched off neither is active, and the first one, on Sleeper, is taken instead of the step
// failing. "Counter.spots[2]" lies one past the end of a list of two: exists answers false there
// and does not fail as a bad target.
TEST_F(ScenarioTest, TypeTargetsPreferActiveObjectsAndFieldTargetsReachListElements) {
  Write("project.json", R"({"buildList": ["Twins"]})");
  Write("scenes/Twins.json", R"({"objects": [
      {"id": "sleeper", "name": "Sleeper", "active": false, "components": [{"type": "Counter", "fields": {"label": "asleep"}}]},
      {"id": "awake", "name": "Awake", "components": [{"type": "Counter",
          "fields": {"label": "awake", "spots": [{"ref": "awake"}, {"ref": "sleeper"}]}}]}]})");
  EXPECT_EQ(Run(R"({"steps": [
      {"expect": {"value": "Counter.label", "is": "awake"}},
      {"expect": {"value": "Counter.spots[1]", "is": "path:Sleeper"}},
      {"expect": {"active": "Counter.spots[0]", "is": true}},
      {"expect": {"active": "Counter.spots[1]", "is": false}},
      {"expect": {"exists": "Counter.spots[2]", "is": false}},
      {"active": "path:Awake", "value": false},
      {"expect": {"value": "Counter.label", "is": "asleep"}}]})"), 0) << output;
  // Seven steps, one of which only switches Awake off, leave six checks.
  EXPECT_NE(output.find("6 passed, 0 failed"), std::string::npos) << output;
}

// Nested checks are compiled by recursion; a file nested past the limit is refused before that,
// wherever the nesting is. Past the JSON reader's own limit the reader refuses it first.
TEST_F(ScenarioTest, DeepNestingIsRefusedWithItsPath) {
  // nested(2, X) gives {"not": {"not": X}}. An even number of levels keeps the meaning of the
  // inner check, which is why the 20 levels at the end hold while Menu is the scene.
  auto nested = [](int levels, const std::string& inner) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"not": )";
    return text + inner + std::string(levels, '}');
  };
  // So many levels are stopped by the JSON reader, and the message names the file but no path. The
  // output is cut to 300 characters because a path through deep nesting repeats "not." for level
  // after level.
  EXPECT_EQ(Run(R"({"steps": [{"expect": )" + nested(50000, R"({"scene": "Menu"})") + "}]}"), 2) << output.substr(0, 300);
  EXPECT_NE(output.find("s.json: nested deeper than"), std::string::npos) << output.substr(0, 300);
  // 200 levels get through the reader but pass the limit of 64, so this refusal does carry a path.
  EXPECT_EQ(Run(R"({"steps": [{"expect": )" + nested(200, R"({"scene": "Menu"})") + "}]}"), 2) << output.substr(0, 300);
  EXPECT_NE(output.find("s.json: steps[0].expect.not.not."), std::string::npos) << output.substr(0, 300);
  EXPECT_NE(output.find(": nested deeper than 64 levels"), std::string::npos) << output.substr(0, 300);
  // The limit holds outside checks too: 100 arrays inside prefs are refused, with a path made of
  // indices since arrays have no keys.
  EXPECT_EQ(Run(R"({"name": "x", "prefs": )" + std::string(100, '[') + std::string(100, ']') + R"(, "steps": []})"), 2);
  EXPECT_NE(output.find("prefs[0][0]"), std::string::npos) << output.substr(0, 300);
  // Nesting within the limit still runs.
  EXPECT_EQ(Run(R"({"steps": [{"expect": )" + nested(20, R"({"scene": "Menu"})") + "}]}"), 0) << output;
}

// A field of the component another field holds, set and read through the chain; a chain through
// an empty reference says where it broke.
TEST_F(ScenarioTest, FieldTargetsReachIntoHeldComponents) {
  Write("project.json", R"({"buildList": ["Pair"]})");
  // Both Counters are active, so "Counter" means the first, on A, and "Counter.buddy" the one on
  // B. The ids "ca" and "cb" belong to components and "a" to an object, matching what buddy and
  // spots hold.
  Write("scenes/Pair.json", R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Counter", "id": "ca", "fields": {"label": "first", "buddy": {"ref": "cb"}}}]},
      {"id": "b", "name": "B", "transform": {"position": [1, 2, 3]},
       "components": [{"type": "Counter", "id": "cb", "fields": {"label": "second", "spots": [{"ref": "a"}]}}]}]})");
  // Setting buddy.count to 7 has to leave Counter.count at 0, which shows that the write went
  // through the reference. B stands at z = 3: a target 0.005 away passes without a "tol", one 0.5
  // away is outside 0.4 and inside 0.6.
  EXPECT_EQ(Run(R"({"steps": [
      {"expect": {"value": "Counter.buddy.label", "is": "second"}},
      {"set": "Counter.buddy.count", "value": 7},
      {"expect": {"value": "Counter.buddy.count", "is": 7}},
      {"expect": {"value": "Counter.count", "is": 0}},
      {"expect": {"value": "Counter.buddy.spots[0]", "is": "path:A"}},
      {"expect": {"position": "Counter.buddy", "near": [1, 2, 3.005]}},
      {"expect": {"not": {"position": "Counter.buddy", "near": [1, 2, 3.5], "tol": 0.4}}},
      {"expect": {"position": "path:B", "near": [1, 2, 3.5], "tol": 0.6}},
      {"set": "Counter.buddy", "value": null},
      {"expect": {"value": "Counter.buddy.label", "is": "second"}}]})"), 1) << output;
  // The last step fails with 1 and is not refused with 2, because the field exists and only its
  // value was cleared by the step before. Of the nine steps ahead of it two are set steps, which
  // leaves seven passes.
  EXPECT_NE(output.find("step 10 (steps[9]) failed"), std::string::npos) << output;
  EXPECT_NE(output.find("found Counter.buddy holds no live component"), std::string::npos) << output;
  EXPECT_NE(output.find("7 passed, 1 failed"), std::string::npos) << output;
}

// "requested" counts the links the game asked for, "opened" those that went through: the link of
// OpenNothing adds to the first only and leaves a warning. Call steps still work with the time
// scale at 0. The last check is meant to fail, as the scene is Play and the time scale is still 0.
TEST_F(ScenarioTest, TimeScaleStepAnyOfAndRequestedLinks) {
  EXPECT_EQ(Run(R"({"scene": "Play", "frameTime": 0.1, "steps": [
      {"timeScale": 0.5},
      {"expect": {"timeScale": 0.5}},
      {"timeScale": 0},
      {"expect": {"timeScale": 0}},
      {"expect": {"anyOf": [{"scene": "Menu"}, {"scene": "Play"}]}},
      {"expect": {"not": {"anyOf": [{"scene": "Menu"}, {"pref": "Quest", "is": 3}]}}},
      {"call": "Counter.OpenNothing"},
      {"call": "Counter.OpenSite"},
      {"expect": {"requested": "", "count": 1}},
      {"expect": {"requested": "https://example.org/cat"}},
      {"expect": {"opened": "", "count": 0}},
      {"expect": {"log": "OpenURL: empty link ignored", "level": "warning"}},
      {"mark": "later"},
      {"expect": {"requested": "", "count": 0}},
      {"expect": {"anyOf": [{"scene": "Menu"}, {"timeScale": 1}]}}]})"), 1) << output;
  EXPECT_NE(output.find("step 15 (steps[14]) failed"), std::string::npos) << output;
  // A failed anyOf lists its alternatives joined by "or", then what each of them found, in the
  // same order: Play for the scene, 0 for the time scale.
  EXPECT_NE(output.find("expected one of: scene \"Menu\" or time scale 1, found \"Play\"; 0"), std::string::npos) << output;
}

TEST_F(ScenarioTest, ScreenshotsAtAStepAndAtTheEnd) {
  std::vector<std::string> taken;
  // Stands in for the drawing side. A text it returns is the reason why there is no picture, and
  // the run prints it. The list is captured by reference, so Run may be called only while the list
  // is in scope.
  screenshots = [&taken](World&, const std::string& path) {
    if (path == "broken.png") return std::string("no display to draw on");
    taken.push_back(path);
    return std::string();
  };
  // Stays set for the following Runs, so the failing scenario below takes its end picture without
  // asking for it again.
  finalScreenshot = "end.png";
  EXPECT_EQ(Run(R"({"steps": [{"screenshot": "step.png"}, {"expect": {"scene": "Menu"}}]})"), 0) << output;
  EXPECT_EQ(taken, (std::vector<std::string>{"step.png", "end.png"}));
  // The end's picture is taken after a failed step too; one that cannot be had fails the run.
  taken.clear();
  EXPECT_EQ(Run(R"({"steps": [{"expect": {"scene": "Play"}}]})"), 1) << output;
  EXPECT_EQ(taken, (std::vector<std::string>{"end.png"}));
  finalScreenshot = "broken.png";
  EXPECT_EQ(Run(R"({"steps": [{"expect": {"scene": "Menu"}}]})"), 1) << output;
  // The check has already passed when the end picture fails, and that failure is counted on its
  // own: 1 passed, 1 failed, and the exit code turns from 0 to 1.
  EXPECT_NE(output.find("the screenshot broken.png was not taken: no display to draw on\n1 passed, 1 failed"), std::string::npos)
      << output;
}

TEST_F(ScenarioTest, APreferenceFileKeepsWhatTheRunWrote) {
  const std::string text = R"({"prefsFile": "prefs.sqlite", "steps": [{"prefs": {"Quest": 4}}, {"frames": 1}]})";
  // The next Run reads what this one stored, so the test stops here if this one fails.
  ASSERT_EQ(Run(text), 0) << output;
  EXPECT_EQ(Run(R"({"prefsFile": "prefs.sqlite", "steps": [{"expect": {"pref": "Quest", "is": 4}}]})"), 0) << output;
  // Without it every run starts from an empty store.
  EXPECT_EQ(Run(R"({"steps": [{"expect": {"pref": "Quest", "is": 0}}]})"), 0) << output;
}

}  // namespace
}  // namespace host
