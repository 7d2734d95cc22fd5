#pragma once

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/scene/LoadResult.h"
#include "platform/scene/ProjectSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

// What every run of the game starts from, in the headless host, the window host and scenarios.
struct RunConfig {
  std::string assetsDir;
  uint64_t seed = 1;
  std::string prefsPath;  // "" for a throw-away store
  std::optional<int> memoryMB;
  std::optional<platform::Reachability> reachability;
  // Scenarios and tests run on a fake wall clock; the hosts on the system's.
  bool systemClock = false;
  // Where the hosts keep what outlives a run besides preferences: the remote configuration's
  // cache and the analytics and attribution records. "" keeps none (scenarios, tests).
  std::string dataDir;
  // Serves the remote configuration from this http(s) URL instead of assets/config.
  std::string remoteConfigUrl;
  // The window: full-screen ads wait for the player's close, mail and share reach the desktop.
  bool desktop = false;
};

// Adds a layer's systems to every run's world (physics, audio, the simulated services...). Hooks
// run in registration order after the core systems and the scene manager exist, before the first
// scene loads. Register from a static initialiser in a file linked into the host.
void AddRunSetup(std::function<void(platform::World&, const RunConfig&)> hook);

// A world with the preference store, the device facts, the project settings (layers, shared
// assets) and the scene manager, then every run-setup hook. No scene is loaded yet.
platform::LoadResult<std::unique_ptr<platform::World>> BuildWorld(const RunConfig& config);

// The assets folder baked in at build time (the source tree's assets/).
std::string DefaultAssetsDir();

// "Consent (0), MainMenu (1), ..." for messages about a scene that is not there.
std::string BuildListNames(const platform::ProjectSettings& settings);

}  // namespace host
