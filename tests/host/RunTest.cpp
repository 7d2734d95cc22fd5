// The run set-up the hosts share.
#include "host/Run.h"
#include "host/scenario/Scenario.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

namespace {

// A check-only read of a scenario (what the fuzz target does) runs nothing and still refuses a
// malformed file.
TEST(Run, ACheckOnlyScenarioReadRunsNothing) {
  host::ScenarioOptions options;
  options.assetsDir = host::DefaultAssetsDir();
  options.checkOnly = true;
  std::ostringstream good, bad;
  EXPECT_EQ(host::RunScenarioText(R"({"steps": [{"wait": 1}, {"expect": {"scene": "MainMenu"}}]})", "s.json", options,
                                  good),
            0);
  EXPECT_EQ(good.str(), "");  // not even "0 passed"
  EXPECT_EQ(host::RunScenarioText(R"({"steps": [{"wait": 1e400}]})", "s.json", options, bad), 2);
  EXPECT_NE(bad.str().find("s.json: steps[0].wait: number out of range"), std::string::npos) << bad.str();
}

}  // namespace

namespace {

// A step or check without a key it needs is refused by name, never read past.
TEST(Run, AStepOrCheckWithoutAKeyItNeedsIsRefused) {
  host::ScenarioOptions options;
  options.assetsDir = host::DefaultAssetsDir();
  options.checkOnly = true;
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {R"({"steps": [{"expect": {"text": "path:GamePlayCanvas/LevelTxt"}}]})", "s.json: steps[0].expect: missing key 'is'"},
      {R"({"steps": [{"expect": {"fill": "path:GamePlayCanvas/Bar"}}]})", "s.json: steps[0].expect: missing key 'near'"},
      {R"({"steps": [{"expect": {"pref": "Quest"}}]})", "s.json: steps[0].expect: a pref check needs \"is\""},
      {R"({"steps": [{"active": "path:GamePlayCanvas"}]})", "s.json: steps[0]: an active step needs a \"value\""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(host::RunScenarioText(c.text, "s.json", options, out), 2) << c.text;
    EXPECT_EQ(out.str(), std::string(c.said) + "\n");
  }
}

}  // namespace

