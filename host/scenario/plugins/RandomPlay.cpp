// The "randomPlay" step: a soak that plays at random for a stretch of game time. From a seed of its
// own it taps the buttons a player could tap, holds moves, looks and jumps, presses the space key
// and scene objects, takes the focus away and gives it back, switches the network and moves the
// wall clock, and now and then goes to another scene of the build list, so every scene gets its
// turn. It checks nothing itself: it is there for crashes, hangs and the sanitizers, and for a
// log to read; with "noErrors" an error line fails it.
#include "host/scenario/Scenario.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScriptedInput.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <random>
#include <set>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

struct RandomPlayOptions {
  double seconds = 60;
  uint64_t seed = 1;
  bool noErrors = false;
  // After this long in one scene, the next turn goes elsewhere.
  double sceneSeconds = 45;
};

class RandomPlayer {
 public:
  RandomPlayer(ScenarioRun& run, const RandomPlayOptions& o) : run_(run), world_(run.world()), options_(o), rng_(o.seed) {
    // The services may log from threads of their own.
    sink_ = platform::Log::AddSink([this](const platform::LogLine& line) {
      if (line.level != platform::LogLevel::Error) return;
      std::lock_guard lock(errorMutex_);
      ++errors_;
      if (lastError_.empty()) lastError_ = line.text;
    });
  }
  ~RandomPlayer() { platform::Log::RemoveSink(sink_); }
  RandomPlayer(const RandomPlayer&) = delete;
  RandomPlayer& operator=(const RandomPlayer&) = delete;

  StepResult Play() {
    const double start = world_.time().unscaledTime;
    sceneSince_ = start;
    auto& scenes = platform::SceneManager::Of(world_);
    size_t errorsBefore = Errors();
    while (world_.time().unscaledTime - start < options_.seconds - 1e-6) {
      NoteScene(scenes);
      left_ = options_.seconds - (world_.time().unscaledTime - start);
      if (world_.time().unscaledTime - sceneSince_ >= options_.sceneSeconds) {
        GoElsewhere(scenes);
      } else {
        Turn(scenes);
      }
      // Each turn lets the game answer for a while (an input holds for its own time).
      double left = options_.seconds - (world_.time().unscaledTime - start);
      run_.RunSeconds(std::min(left, Uniform(0.05, 0.8)));
      if (options_.noErrors && Errors() > errorsBefore) break;
    }
    // Let go of everything and give the focus back.
    platform::ScriptedInput::Of(world_).Hold(platform::Vec2(0), platform::Vec2(0), false, 0);
    if (!focused_) world_.SendApplicationFocus(true);
    run_.RunFrames(1);
    NoteScene(scenes);

    std::string counts;
    for (auto& [what, n] : actions_) counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", n, what);
    std::string visited;
    for (auto& name : visited_) visited += (visited.empty() ? "" : ", ") + name;
    std::string summary = fmt::format("random play (seed {}): {:.0f} s, {}; scenes: {}", options_.seed,
                                      world_.time().unscaledTime - start, counts.empty() ? "nothing done" : counts, visited);
    platform::Log::Info(summary);
    if (options_.noErrors && Errors() > errorsBefore) {
      std::lock_guard lock(errorMutex_);
      return StepResult{false, summary + "; an error was logged: " + lastError_};
    }
    return StepResult{};
  }

 private:
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  template <class T>
  T& Pick(std::vector<T>& list) {
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng_)];
  }
  void Count(const char* what) { ++actions_[what]; }

  size_t Errors() {
    std::lock_guard lock(errorMutex_);
    return errors_;
  }

  void NoteScene(platform::SceneManager& scenes) {
    if (scenes.activeSceneName() == scene_) return;
    scene_ = scenes.activeSceneName();
    sceneSince_ = world_.time().unscaledTime;
    visited_.insert(scene_);
  }

  void GoElsewhere(platform::SceneManager& scenes) {
    int count = static_cast<int>(scenes.settings().buildList.size());
    if (count == 0) return;
    int next = (scenes.activeSceneIndex() + 1 + std::uniform_int_distribution<int>(0, std::max(0, count - 2))(rng_)) % count;
    scenes.LoadScene(next);
    // A scene that does not load must not be tried every turn.
    sceneSince_ = world_.time().unscaledTime;
    Count("scene changes");
  }

  void Turn(platform::SceneManager& scenes) {
    double roll = Uniform(0, 100);
    if (roll < 35) {
      TapButton();
    } else if (roll < 65) {
      HoldControls();
    } else if (roll < 72) {
      PressObject();
    } else if (roll < 75) {
      platform::ScriptedInput::Of(world_).PressKey("space");
      Count("space presses");
    } else if (roll < 79) {
      focused_ = !focused_;
      world_.SendApplicationFocus(focused_);
      Count("focus changes");
    } else if (roll < 83) {
      if (auto* device = world_.Get<platform::Device>()) {
        static constexpr platform::Reachability kAll[] = {platform::Reachability::NotReachable,
                                                          platform::Reachability::CarrierData,
                                                          platform::Reachability::LocalNetwork};
        device->SetReachability(kAll[std::uniform_int_distribution<int>(0, 2)(rng_)]);
        Count("network changes");
      }
    } else if (roll < 86) {
      if (auto* clock = run_.clock()) {
        clock->Advance(Uniform(1, 7200));
        Count("clock moves");
      }
    } else if (roll < 88) {
      GoElsewhere(scenes);
    }
    // Otherwise the turn only waits.
  }

  void TapButton() {
    std::vector<platform::Button*> buttons;
    for (auto* b : world_.FindObjectsOfType<platform::Button>())
      if (b->interactable && b->isActiveAndEnabled()) buttons.push_back(b);
    if (buttons.empty()) return;
    Pick(buttons)->Click();
    Count("taps");
  }

  void HoldControls() {
    platform::Vec2 move(0), look(0);
    bool jump = false;
    double kind = Uniform(0, 3);
    if (kind < 1.5) move = {static_cast<float>(Uniform(-1, 1)), static_cast<float>(Uniform(-1, 1))};
    if (kind >= 1 && kind < 2.5) look = {static_cast<float>(Uniform(-8, 8)), static_cast<float>(Uniform(-4, 4))};
    if (kind >= 2.5 || Uniform(0, 1) < 0.1) jump = true;
    float seconds = static_cast<float>(std::min(left_, Uniform(0.1, 1.5)));
    platform::ScriptedInput::Of(world_).Hold(move, look, jump, seconds);
    run_.RunSeconds(seconds);
    platform::ScriptedInput::Of(world_).Hold(platform::Vec2(0), platform::Vec2(0), false, 0);
    Count("holds");
  }

  void PressObject() {
    std::vector<platform::GameObject*> objects;
    for (auto* c : world_.FindObjectsOfType<platform::Collider>())
      if (!c->gameObject().IsDestroyPending()) objects.push_back(&c->gameObject());
    if (objects.empty()) return;
    world_.SendPress(*Pick(objects));
    Count("object presses");
  }

  ScenarioRun& run_;
  platform::World& world_;
  RandomPlayOptions options_;
  std::mt19937_64 rng_;
  std::map<std::string, int> actions_;
  std::set<std::string> visited_;
  std::string scene_;
  double sceneSince_ = 0;
  double left_ = 0;  // game time left when the turn began
  bool focused_ = true;
  int sink_ = 0;
  std::mutex errorMutex_;
  size_t errors_ = 0;
  std::string lastError_;  // the first
};

Step CompileRandomPlay(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"randomPlay"});
  std::string at = JsonKey(path, "randomPlay");
  const json& o = s["randomPlay"];
  p.AllowKeys(o, at, {"seconds", "seed", "noErrors", "sceneSeconds"});
  RandomPlayOptions options;
  if (!o.contains("seconds")) p.Fail(at, "random play needs \"seconds\" of game time");
  options.seconds = p.Seconds(o["seconds"], JsonKey(at, "seconds"));
  if (o.contains("seed")) {
    const json& seed = o["seed"];
    if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<long long>() < 0))
      p.Fail(JsonKey(at, "seed"), "expected a non-negative integer");
    options.seed = seed.get<uint64_t>();
  }
  if (o.contains("noErrors")) options.noErrors = p.Bool(o["noErrors"], JsonKey(at, "noErrors"));
  if (o.contains("sceneSeconds")) {
    options.sceneSeconds = p.Seconds(o["sceneSeconds"], JsonKey(at, "sceneSeconds"));
    if (options.sceneSeconds < 1) p.Fail(JsonKey(at, "sceneSeconds"), "expected at least 1 second in a scene");
  }
  return [options](ScenarioRun& run) { return RandomPlayer(run, options).Play(); };
}

const bool kRandomPlay = [] {
  ScenarioRegistry::Global().AddStep("randomPlay", CompileRandomPlay);
  return true;
}();

}  // namespace
}  // namespace host
