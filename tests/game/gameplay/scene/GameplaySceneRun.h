#pragma once

// A run's world as the host builds it: preferences, the device, the project's layers and
// physics, the navigation mesh built after each load, then the shipping gameplay scene:
//
//   scenetest::GameplayRun s(scenetest::Returning(3));
//   ASSERT_TRUE(s.ok);
//   s.Seconds(2);

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kGameplayBuildIndex = 2;

// A player past the tutorial and the intro, in quest `quest` of environment `env`.
inline std::map<std::string, int> Returning(int quest = 0, int env = 0) {
  return {{"FirstOpen", 1}, {"GameTut", 1}, {"StartCut", 1}, {"Quest", quest}, {"Env", env}};
}

// The errors and warnings `log` has caught.
inline std::vector<std::string> Problems(const platform::LogCapture& log) {
  std::vector<std::string> out;
  for (auto& line : log.Lines())
    if (line.level != platform::LogLevel::Info) out.push_back(line.text);
  return out;
}

// Whether a walk's last crossing of the wall line where the ground coordinate `across` (0 for x,
// 2 for z) is `at` falls between `from` and `to` along the other: through the doorway there.
inline bool LastCrossingBetween(const std::vector<platform::Vec3>& path, int across, float at, float from, float to) {
  const int along = 2 - across;
  bool between = false;
  for (size_t i = 1; i < path.size(); ++i) {
    const platform::Vec3 a = path[i - 1], b = path[i];
    if ((a[across] - at) * (b[across] - at) > 0 || a[across] == b[across]) continue;
    const float where = a[along] + (b[along] - a[along]) * (at - a[across]) / (b[across] - a[across]);
    between = where > from && where < to;
  }
  return between;
}

class GameplayRun {
 public:
  // Loads the scene by name, or by its build index when `byBuildIndex`.
  explicit GameplayRun(const std::map<std::string, int>& prefs, bool byBuildIndex = false) {
    Item::ItemPicked = false;
    world = std::make_unique<platform::World>();
    auto& store = world->AddSystem<platform::Preferences>("");
    for (auto& [key, value] : prefs) store.SetInt(key, value);
    world->AddSystem<platform::Device>();
    auto scenes = platform::SetUpScenes(*world, CATGAME_ASSETS_DIR);
    EXPECT_TRUE(scenes.ok()) << scenes.message();
    if (!scenes.ok()) return;
    auto& manager = platform::SceneManager::Of(*world);
    auto& physics = platform::PhysicsWorld::Of(*world);
    const auto& settings = manager.settings();
    physics.SetGravity(settings.gravity);
    world->SetFixedDeltaTime(settings.fixedTimestep);
    for (int a = 0; a < 32; ++a)
      for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, settings.LayersCollide(a, b));
    manager.OnSceneBuilt.push_back([](platform::World& w) {
      if (!w.FindObjectsOfType<platform::NavMeshSource>(true).empty()) platform::NavMeshWorld::Of(w).Build();
    });
    platform::NavMeshWorld::Of(*world);
    auto loaded = byBuildIndex ? manager.LoadSceneNow(kGameplayBuildIndex) : manager.LoadSceneNow("Cat Main GamePlay");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    ok = loaded.ok();
  }

  void Seconds(float s) {
    for (float t = 0; t < s; t += kFrame) world->Step(kFrame);
  }
  platform::GameObject* At(const std::string& path) const { return world->FindByPath(path); }
  GameManager* gm() const { return world->FindObjectOfType<GameManager>(); }
  std::vector<std::string> Problems() const { return scenetest::Problems(log); }

  platform::LogCapture log;  // before the world, so it sees the load
  std::unique_ptr<platform::World> world;
  bool ok = false;
};

}  // namespace scenetest
