#pragma once

#include "host/Run.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

// The scenario runner: scenario files (docs/scenarios.md) run against a fresh world. Steps, checks
// and set-up keys are handlers registered by key; a layer adds its own by registering from a
// static initialiser in a file under host/scenario/plugins/:
//
//   static const bool kAdsSteps = [] {
//     host::ScenarioRegistry::Global().AddStep("ads", [](const nlohmann::json& step, const std::string& path,
//                                                        host::ScenarioParser& p) -> host::Step {
//       p.AllowKeys(step, path, {"ads"});
//       auto config = step["ads"];
//       return [config](host::ScenarioRun& run) { ...; return host::StepResult{}; };
//     });
//     return true;
//   }();
//
// Handlers compile their JSON before anything runs (a fault there is a malformed file, exit 2) and
// return what runs later.
namespace host {

class ScenarioRun;
class ScenarioParser;

// Bounds that keep every run finite: no step runs longer than a day of game time, and a frame is
// at least a millisecond, so a wait always ends.
constexpr double kMaxStepSeconds = 86400;
constexpr double kMinFrameTime = 0.001;

// What a step, target or check names, checked against the type registry when the file is read.
struct Target {
  enum class Kind { Path, Type, Field };
  // One field on the way: "Type.first.second[2]" has two.
  struct Hop {
    const platform::FieldInfo* field = nullptr;
    int index = -1;
  };
  Kind kind = Kind::Path;
  std::string text;  // as written, for messages
  std::string path;  // Kind::Path
  const platform::TypeInfo* type = nullptr;
  // Kind::Field: each hop after the first reads a field of the component the one before holds.
  std::vector<Hop> hops;
  // The last hop's, which is the field the target names.
  const platform::FieldInfo* field = nullptr;
  int index = -1;  // "Type.field[2]"
};

// A target as found now.
struct Resolved {
  bool found = false;
  platform::GameObject* object = nullptr;        // the object, or the component's object
  platform::Component* component = nullptr;
  platform::Component* owner = nullptr;          // Kind::Field: the component that holds the field
  platform::Value value;                         // Kind::Field: the field's value (or the element)
  std::string why;                               // what was missing, when not found
};

struct CheckResult {
  bool holds = false;
  std::string expected;  // for the failure message
  std::string found;
};
using Check = std::function<CheckResult(ScenarioRun&)>;
inline CheckResult Holds(bool holds, std::string expected, std::string found) {
  return CheckResult{holds, std::move(expected), std::move(found)};
}

struct StepResult {
  bool ok = true;        // false: the step could not act, or its check failed (the scenario stops)
  std::string message;
  bool isCheck = false;  // counts in "N passed, N failed"
};
using Step = std::function<StepResult(ScenarioRun&)>;
using SetupAction = std::function<void(ScenarioRun&)>;
// Draws the world as it stands and writes it to a PNG; "" or what went wrong.
using ScreenshotTaker = std::function<std::string(platform::World&, const std::string& path)>;

using StepCompiler = std::function<Step(const nlohmann::json& step, const std::string& path, ScenarioParser&)>;
using CheckCompiler = std::function<Check(const nlohmann::json& check, const std::string& path, ScenarioParser&)>;
// `value` is the set-up key's value (for "ads": the object under "ads").
using SetupCompiler = std::function<SetupAction(const nlohmann::json& value, const std::string& path, ScenarioParser&)>;

class ScenarioRegistry {
 public:
  // Holds the built-in steps and checks from the start.
  static ScenarioRegistry& Global();

  // A step or check object is dispatched on its one key that names a handler ({"wait": 2} -> "wait").
  void AddStep(std::string key, StepCompiler compiler);
  void AddCheck(std::string key, CheckCompiler compiler);
  // Set-up keys beyond the built-in ones (name, seed, frameTime, scene, prefs, prefsFile, device, clock).
  void AddSetup(std::string key, SetupCompiler compiler);

  const StepCompiler* FindStep(std::string_view key) const;
  const CheckCompiler* FindCheck(std::string_view key) const;
  const SetupCompiler* FindSetup(std::string_view key) const;
  // Keys of the format that another layer provides; until it registers them they are refused.
  static bool IsKnownStep(std::string_view key);
  static bool IsKnownCheck(std::string_view key);
  static bool IsKnownSetup(std::string_view key);

 private:
  ScenarioRegistry();
  std::map<std::string, StepCompiler, std::less<>> steps_;
  std::map<std::string, CheckCompiler, std::less<>> checks_;
  std::map<std::string, SetupCompiler, std::less<>> setups_;
};

// Handed to compilers: reading values with messages that carry the JSON path.
class ScenarioParser {
 public:
  explicit ScenarioParser(ScenarioRun& run) : run_(run) {}

  [[noreturn]] void Fail(const std::string& path, const std::string& reason) const;
  // Every key of `object` must be one of these.
  void AllowKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<std::string_view> keys) const;
  // The value of a key the step or check needs: "missing key 'is'" when it is not there.
  const nlohmann::json& Need(const nlohmann::json& object, const std::string& path, const std::string& key) const;
  double Number(const nlohmann::json& v, const std::string& path) const;
  // A duration of game time: 0 to kMaxStepSeconds.
  double Seconds(const nlohmann::json& v, const std::string& path) const;
  int Integer(const nlohmann::json& v, const std::string& path) const;
  bool Bool(const nlohmann::json& v, const std::string& path) const;
  std::string Text(const nlohmann::json& v, const std::string& path) const;
  platform::Vec3 Vector3(const nlohmann::json& v, const std::string& path) const;
  // "path:A/B", "Type", "Type.field", "Type.field[2]", "Type.field.otherField" (a field of the
  // component held in a field).
  Target ParseTarget(const nlohmann::json& v, const std::string& path) const;
  // A nested check ("until", "not").
  Check CompileCheck(const nlohmann::json& check, const std::string& path);
  // The run being prepared: handlers register their mark listeners on it while compiling (its
  // world does not exist yet).
  ScenarioRun& run() { return run_; }
  // "'ads' is not available in this build" for format keys no handler provides yet.
  std::string Unavailable(std::string_view key) const;

 private:
  ScenarioRun& run_;
};

// One run of a scenario: the world, the frames, the log window since the last mark.
class ScenarioRun {
 public:
  explicit ScenarioRun(float frameTime);
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;
  // The runner sets these before the run starts.
  void SetWorld(std::unique_ptr<platform::World> world) { world_ = std::move(world); }
  void SetFrameTime(float seconds) { frameTime_ = seconds; }
  void SetScreenshots(ScreenshotTaker taker) { screenshots_ = std::move(taker); }

  platform::World& world() { return *world_; }
  float frameTime() const { return frameTime_; }
  void RunFrames(int count);
  // Frames of the fixed frame time until `seconds` of unscaled time have passed.
  void RunSeconds(double seconds);
  // The fake wall clock the run started with (nullptr if a hook replaced it).
  platform::FakeClock* clock();
  // Writes a screenshot of the world now; "" or why it cannot be had (no window in this build, no
  // display).
  std::string Screenshot(const std::string& path);

  Resolved Resolve(const Target& target) const;

  // Starts a new window for the "since the mark" checks.
  void Mark(std::string name);
  const std::string& markName() const { return markName_; }
  // Called at every mark, and once at the start; layers snapshot their records here.
  void OnMark(std::function<void()> listener);
  std::vector<platform::LogLine> LogSinceMark() const;

  // Per-run state of a layer's handlers, made on first use.
  template <class T>
  T& State() {
    auto& slot = state_[typeid(T)];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  // One frame; the hosts' log stamps follow it.
  void Step();

  std::unique_ptr<platform::World> world_;
  float frameTime_;
  ScreenshotTaker screenshots_;
  // Every log line of the run; checks read the ones after markLine_.
  mutable std::mutex logMutex_;
  std::vector<platform::LogLine> log_;
  int logSink_ = 0;
  size_t markLine_ = 0;
  std::string markName_;
  std::vector<std::function<void()>> markListeners_;
  std::map<std::type_index, std::shared_ptr<void>> state_;
};

struct ScenarioOptions {
  std::string assetsDir;
  uint64_t seed = 1;           // unless the scenario sets one
  std::string baseDir;         // "prefsFile" is relative to it (the scenario file's folder)
  // How screenshots are drawn (the window host gives one); without it they fail.
  ScreenshotTaker screenshots;
  // A screenshot after the last step (or the failed one); failing to take it fails the run.
  std::string finalScreenshot;
  bool checkOnly = false;      // reads and checks the file, runs nothing: 0 or 2
};

// Runs scenario text; prints the outcome to `out`. Returns 0 (all checks held), 1 (a check or
// step failed) or 2 (the file is malformed or cannot be read).
int RunScenarioText(std::string_view text, const std::string& fileName, const ScenarioOptions& options, std::ostream& out);
int RunScenarioFile(const std::string& path, ScenarioOptions options, std::ostream& out);

// The built-in steps and checks; the registry calls it when it is made.
void RegisterCoreSteps(ScenarioRegistry& registry);

}  // namespace host
