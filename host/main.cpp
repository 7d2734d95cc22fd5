// catgame: the game's one binary. With --headless (or without a display) it runs the frame loop at
// a fixed frame time, optionally driven by a scenario file.
#include "host/LogStory.h"
#include "host/Run.h"
#include "host/scenario/Scenario.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"
#ifdef CATGAME_WINDOW
#include "host/desktop/Desktop.h"
#include "host/scenario/Screenshot.h"
#endif

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Ctrl-C ends an open-ended run at the next frame, so the quit callbacks run and the store is saved.
std::atomic<bool> interrupted{false};
// The handler does nothing but set the flag, because a signal handler must not allocate, lock or
// log. The frame loop in main reads the flag before the next step and does the rest of the
// shutdown in normal code.
void OnInterrupt(int) { interrupted = true; }

// Looks at the environment without opening a display. A variable that is set but empty counts as
// absent, and either of the two is enough.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"catgame"};
  bool headless = false;
  std::string scene;
  // -1 stands for "not given". The range checks on --seconds, --memory and --random-play refuse
  // negative numbers, so a user's value cannot be mistaken for it.
  double seconds = -1;
  double frameTime = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string prefs;
  bool fresh = false;
  int memoryMB = -1;
  std::string reachability;
  std::string logLevel = "info";
  std::string assets = host::DefaultAssetsDir();
  std::string scenario;
  std::string dataDir;
  std::string remoteConfigUrl;
  std::string screenshot;
  double randomPlay = -1;
  bool showFrameTime = false;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--scene", scene, "The first scene by name (default: build index 0)");
  // Bounded, so a run always ends and its frame count fits.
  app.add_option("--seconds", seconds, "Stop after this much game time (default: until the game quits)")
      ->check(CLI::Range(0.0, 1e7));
  // The frame time divides --seconds in the frame count below, so its lower bound also limits how
  // large that count can become.
  app.add_option("--frame-time", frameTime, "Seconds per frame in headless runs")->check(CLI::Range(host::kMinFrameTime, 1.0));
  app.add_option("--seed", seed, "Seed of the run's random numbers");
  app.add_option("--prefs", prefs, "The preference database (default: the user data directory)");
  app.add_flag("--fresh", fresh, "Use a throw-away preference database");
  app.add_option("--memory", memoryMB, "Installed memory to report, in MB")->check(CLI::NonNegativeNumber);
  app.add_option("--reachability", reachability, "Network reachability to report")
      ->check(CLI::IsMember({"none", "carrier", "lan"}));
  app.add_option("--log-level", logLevel,
                 "What the log on stderr shows: info (the game's story), all (the ad networks' and the walkers' chatter too), "
                 "warning or error")
      ->check(CLI::IsMember({"all", "info", "warning", "error"}));
  app.add_option("--assets", assets, "The assets folder");
  // The option's handle is kept so that --random-play can exclude it: both would decide which
  // scenario is run.
  auto* scenarioOption = app.add_option("--scenario", scenario, "Run a scenario file and exit with its result (headless)");
  app.add_option("--random-play", randomPlay,
                 "Headless soak: play at random for this much game time from --seed, through every scene "
                 "(from --scene, or build index 0); an error in the log fails it")
      ->check(CLI::Range(0.0, host::kMaxStepSeconds))
      ->excludes(scenarioOption);
  app.add_option("--data-dir", dataDir,
                 "Where the remote configuration cache and the analytics and attribution records go "
                 "(default: beside the preference database; none with --fresh)");
  app.add_option("--remote-config", remoteConfigUrl, "Serve the remote configuration from this http(s) URL");
  app.add_option("--screenshot", screenshot,
                 "Window: render --seconds of game time, write the last frame to this PNG; with --scenario: "
                 "after the last step");
  app.add_flag("--frame-times", showFrameTime, "Window: show the frame-time overlay from the start (F2 toggles it)");
  std::string shadows = "auto";
  app.add_option("--shadows", shadows,
                 "Window: the sun's shadows: on, off, or auto (on unless drawn in software on one thread)")
      ->check(CLI::IsMember({"auto", "on", "off"}));
  // Returns from main by itself on a parse error or --help, so nothing below sees half-read
  // options.
  CLI11_PARSE(app, argc, argv);

  host::StderrLevel level = host::StderrLevel::Info;
  host::ParseStderrLevel(logLevel, level);
  host::AddStoryStderrSink(level);

  // A wrong folder is named in full: the default one is baked in at build time.
  std::filesystem::path project = std::filesystem::absolute(assets) / "project.json";
  // Tested before the run modes part ways, so a wrong folder ends a scenario, a soak and a plain
  // run alike, with exit code 1.
  if (!std::filesystem::is_regular_file(project)) {
    std::cerr << "catgame: --assets: no project settings at " << project.lexically_normal().string()
              << " (the assets folder holds project.json, scenes/ and resources/)\n";
    return 1;
  }

  // A scenario or random play is headless even when a display exists. A screenshot request alone
  // does not rule the window out.
  bool window = !headless && scenario.empty() && randomPlay < 0;
  bool canOpenWindow = HasDisplay();
#ifndef CATGAME_WINDOW
  canOpenWindow = false;
#endif
  if (window && !canOpenWindow) {
    window = false;
    // Asked for the game but there is no screen: show what the game does, headless.
    if (scene.empty() && seconds < 0 && screenshot.empty()) {
      std::cerr << "catgame: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the headless demo "
                   "(--headless runs the plain frame loop)\n";
      // Filling in the scenario here sends control to the scenario branch below. Without a
      // display, a bare "catgame" therefore plays the demo, while "catgame --seconds 5" keeps its
      // plain frame loop and runs 300 frames at the default frame time.
      scenario = (std::filesystem::path(assets) / "demo" / "first-minutes.json").string();
    } else {
      std::cerr << "catgame: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n";
    }
  }

  if (randomPlay >= 0) {
    // The soak is a scenario with a single step, built in memory and handed over as text. The
    // braces of "steps" matter: the innermost pair makes an object and the braces around it make
    // the array that holds it.
    nlohmann::json soak = {{"name", fmt::format("random play for {} s from seed {}", randomPlay, seed)},
                           {"seed", seed},
                           {"frameTime", frameTime},
                           {"steps", {{{"randomPlay", {{"seconds", randomPlay}, {"seed", seed}, {"noErrors", true}}}}}}};
    // Left out when not given, rather than written as an empty name.
    if (!scene.empty()) soak["scene"] = scene;
    host::ScenarioOptions options;
    options.assetsDir = assets;
    options.seed = seed;
    return host::RunScenarioText(soak.dump(), "--random-play", options, std::cout);
  }
  if (!scenario.empty()) {
    host::ScenarioOptions options;
    options.assetsDir = assets;
    options.seed = seed;
    options.finalScreenshot = screenshot;
#ifdef CATGAME_WINDOW
    options.screenshots = host::WindowScreenshots(assets);
#endif
    return host::RunScenarioFile(scenario, options, std::cout);
  }

  host::RunConfig config;
  config.assetsDir = assets;
  config.seed = seed;
  // --fresh wins over --prefs when both are given.
  config.prefsPath = fresh ? "" : (prefs.empty() ? platform::Preferences::DefaultPath() : prefs);
  config.systemClock = true;
  // With --prefs /tmp/a/game.db the records go to /tmp/a. A bare file name has no parent path, so
  // the folder then stays empty. An explicit --data-dir is used even with --fresh.
  if (dataDir.empty() && !fresh)
    dataDir = std::filesystem::path(config.prefsPath).parent_path().string();
  config.dataDir = dataDir;
  config.remoteConfigUrl = remoteConfigUrl;
  config.desktop = window;
  // Without the option the config keeps its own default; 0 is a valid amount and is passed on.
  if (memoryMB >= 0) config.memoryMB = memoryMB;
  if (!reachability.empty()) {
    platform::Reachability r;
    if (platform::ParseReachability(reachability, r)) config.reachability = r;
  }
  auto world = host::BuildWorld(config);
  if (!world) {
    std::cerr << "catgame: " << world.message() << "\n";
    return 1;
  }
  // A reference into what `world` holds, so `world` has to stay alive until main returns.
  platform::World& w = *world.value();
  auto& scenes = platform::SceneManager::Of(w);
  // Looked up before loading, so that a misspelt name can be answered with the list of scenes that
  // exist.
  if (!scene.empty() && scenes.settings().BuildIndexOf(scene) < 0) {
    std::cerr << "catgame: --scene: no scene named '" << scene << "'; the build list has "
              << host::BuildListNames(scenes.settings()) << "\n";
    return 1;
  }
  auto loaded = scene.empty() ? scenes.LoadSceneNow(0) : scenes.LoadSceneNow(scene);
  if (!loaded) {
    std::cerr << "catgame: " << loaded.message() << "\n";
    return 1;
  }
#ifdef CATGAME_WINDOW
  if (window) {
    host::DesktopOptions desktop;
    desktop.assetsDir = assets;
    desktop.screenshotPath = screenshot;
    // A screenshot without a time is taken after two seconds, never after an endless run.
    desktop.seconds = !screenshot.empty() && seconds < 0 ? 2 : seconds;
    desktop.showFrameTime = showFrameTime;
    // "auto" leaves the field as DesktopOptions sets it up.
    if (shadows != "auto") desktop.shadows = shadows == "on";
    int code = host::RunDesktop(w, desktop);
    // Quit comes before Save so that preferences written by the quit callbacks are stored too.
    w.Quit();
    if (auto* p = w.Get<platform::Preferences>()) p->Save();
    return code;
  }
#endif
  // Installed after the scenario and window branches have returned, so these handlers serve the
  // plain frame loop alone.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // The count is rounded up, so 0.05 s at 0.02 s a frame gives 3 frames. Taking off 1e-6 first
  // keeps a quotient that rounding left just above 60 from becoming 61. Zero seconds gives no
  // frames, and -1 means no limit.
  const auto frames = seconds < 0 ? -1 : static_cast<long long>(std::ceil(seconds / frameTime - 1e-6));
  for (long long i = 0; (frames < 0 || i < frames) && !w.QuitRequested() && !interrupted; ++i) {
    w.Step(static_cast<float>(frameTime));
    host::PublishGameTime(w.time().unscaledTime);
  }
  int code = 0;
  if (!screenshot.empty()) {
    // Headless runs draw their last frame in a hidden window; without one the picture fails the run.
    std::string problem = "this build draws no pictures (it has no window host)";
#ifdef CATGAME_WINDOW
    // Drawn before Quit, while the world is still as the last frame left it. An empty text means
    // the picture was written; a failure only sets the exit code, so the quit callbacks and the
    // save still happen.
    problem = host::WindowScreenshots(assets)(w, screenshot);
#endif
    if (!problem.empty()) {
      std::cerr << "catgame: the screenshot " << screenshot << " was not taken: " << problem << "\n";
      code = 1;
    }
  }
  w.Quit();  // the quit callbacks, once, however the run ended
  if (auto* p = w.Get<platform::Preferences>()) p->Save();
  return code;
}
