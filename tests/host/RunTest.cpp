// The run set-up the hosts share.
#include "host/Run.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Each scene load keeps a good copy of the preferences as they stand.
TEST(Run, ASceneLoadKeepsAGoodCopyOfThePreferences) {
  fs::path dir = fs::temp_directory_path() / ("catgame-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  host::RunConfig config;
  config.assetsDir = host::DefaultAssetsDir();
  config.prefsPath = (dir / "prefs.sqlite").string();
  auto world = host::BuildWorld(config);
  ASSERT_TRUE(world.ok()) << world.message();
  auto* prefs = world.value()->Get<platform::Preferences>();
  ASSERT_NE(prefs, nullptr);
  auto& scenes = platform::SceneManager::Of(*world.value());
  const fs::path check = dir / "check.sqlite";
  for (int quest : {7, 8}) {
    prefs->SetInt("Quest", quest);
    auto loaded = scenes.LoadSceneNow("MainMenu");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // Read through a copy, so the check makes no copy of its own beside the store's.
    fs::copy_file(prefs->goodCopyPath(), check, fs::copy_options::overwrite_existing);
    platform::Preferences copy(check.string());
    EXPECT_EQ(copy.GetInt("Quest"), quest);
  }
  world.value().reset();
  fs::remove_all(dir);
}

}  // namespace
