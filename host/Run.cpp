/*
 * Assembles a world for a run in a fixed order: clock, preferences and device first, then the
 * scenes, then the hooks that other code registered through AddRunSetup.
 */
#include "host/Run.h"

#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace host {
namespace {

std::vector<std::function<void(platform::World&, const RunConfig&)>>& Hooks() {
  // Created on first use, so static initialisers in other files can register hooks whatever order
  // they run in.
  static std::vector<std::function<void(platform::World&, const RunConfig&)>> hooks;
  return hooks;
}

}  // namespace

void AddRunSetup(std::function<void(platform::World&, const RunConfig&)> hook) { Hooks().push_back(std::move(hook)); }

std::string DefaultAssetsDir() {
#ifdef CATGAME_ASSETS_DIR
  return CATGAME_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::string BuildListNames(const platform::ProjectSettings& settings) {
  std::string names;
  // The separator goes before each name but the first, giving "Consent" (0), "MainMenu" (1) for
  // two scenes.
  for (size_t i = 0; i < settings.buildList.size(); ++i)
    names += (i ? ", \"" : "\"") + settings.buildList[i].name + "\" (" + std::to_string(i) + ")";
  return names.empty() ? "no scenes" : names;
}

platform::LoadResult<std::unique_ptr<platform::World>> BuildWorld(const RunConfig& config) {
  platform::WorldOptions options;
  options.seed = config.seed;
  auto world = std::make_unique<platform::World>(options);
  if (config.systemClock) world->SetClock(std::make_unique<platform::SystemClock>());
  world->AddSystem<platform::Preferences>(config.prefsPath);
  auto& device = world->AddSystem<platform::Device>();
  if (config.memoryMB) device.SetMemoryMB(*config.memoryMB);
  if (config.reachability) device.SetReachability(*config.reachability);
  auto scenes = platform::SetUpScenes(*world, config.assetsDir);
  // A failed scene setup returns before any hook has run, and the half-built world is destroyed
  // with its pointer.
  if (!scenes) return scenes.error();
  // A scene load takes its time anyway: the preferences' good copy costs no frame there.
  scenes.value()->OnSceneBuilt.push_back([](platform::World& w) {
    if (auto* prefs = w.Get<platform::Preferences>()) prefs->KeepGoodCopy();
  });
  // A hook must not call AddRunSetup itself: growing the list here would invalidate the loop.
  for (auto& hook : Hooks()) hook(*world, config);
  return world;
}

}  // namespace host
