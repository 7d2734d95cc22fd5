// A scene that cannot be loaded during play: the running scene stays and the shipping notice comes
// up over it, with the ways on.
#include "host/scenario/Scenario.h"
#include "tests/host/ScenarioFixture.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace host {
namespace {

using namespace platform;

// Lets a scenario ask for a scene from inside the game. GoTo returns nothing, so a failed load can
// be seen only through the notice, the log and the scene that stays.
class Traveller : public Component {
 public:
  void GoTo(std::string scene) { SceneManager::Of(world()).LoadScene(scene); }
  static void Register(TypeBuilder<Traveller>& t) { t.Op<&Traveller::GoTo>("GoTo"); }
};
PLATFORM_REGISTER_COMPONENT(Traveller);

class SceneLoadNoticeTest : public ScenarioFixture {
 protected:
  // Broken is well-formed JSON with a component type that is not registered, so it fails over its
  // content and not as malformed text.
  SceneLoadNoticeTest() {
    // The directory has to exist before the copy, which then puts the file inside it under its own
    // name.
    std::filesystem::create_directories(dir() / "resources/System");
    // The stock notice itself is copied, so renaming an object in it breaks the paths used in
    // these tests.
    std::filesystem::copy(DefaultAssetsDir() + "/resources/System/SceneLoadNotice.json", dir() / "resources/System");
    Write("project.json", R"({"buildList": ["First", "MainMenu", "Play", "Broken"]})");
    Write("scenes/First.json", R"({"objects": []})");
    Write("scenes/MainMenu.json", R"({"objects": [{"name": "Title"}]})");
    Write("scenes/Play.json", R"({"objects": [{"name": "Cat", "components": [{"type": "Traveller"}]}]})");
    Write("scenes/Broken.json", R"({"objects": [{"name": "Half", "components": [{"type": "Nope"}]}]})");
  }
  static constexpr const char* kCard = "path:SceneLoadNotice/Dim/Card";
};

TEST_F(SceneLoadNoticeTest, TheNoticeOffersTheMenuOrTheRunningSceneAgain) {
  // The common start of both runs. It ends in a comma, so further steps must follow. The closing
  // mark keeps the first load of Play out of the log counts that come after it.
  const std::string failing = R"(
      {"call": "Traveller.GoTo", "args": ["Broken"]},
      {"frames": 1},
      {"expect": {"scene": "Play"}},
      {"expect": {"exists": "path:Cat"}},
      {"expect": {"active": "path:SceneLoadNotice"}},
      {"expect": {"text": "path:SceneLoadNotice/Dim/Card/Message", "is": "\"Broken\" could not be loaded."}},
      {"expect": {"text": "path:SceneLoadNotice/Dim/Card/Detail", "is": "scenes/Broken.json: objects[0].components[0].type: unknown component type 'Nope'"}},
      {"expect": {"active": "path:SceneLoadNotice/Dim/Card/MenuButton"}},
      {"mark": "choice"},)";
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [)" + failing + R"(
      {"press": "path:SceneLoadNotice/Dim/Card/MenuButton"},
      {"frames": 1},
      {"expect": {"scene": "MainMenu"}},
      {"expect": {"exists": "path:SceneLoadNotice", "is": false}}]})"), 0) << output;
  // Going on loads Play anew, which gives one "Loaded scene Play" since the mark. Three more
  // requests for Broken follow, two of them ahead of the same frame, and they may add two notice
  // lines, no more.
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [)" + failing + R"(
      {"press": "path:SceneLoadNotice/Dim/Card/GoOnButton"},
      {"frames": 1},
      {"expect": {"scene": "Play"}},
      {"expect": {"log": "Loaded scene Play", "match": "prefix", "count": 1}},
      {"expect": {"exists": "path:SceneLoadNotice", "is": false}},
      {"call": "Traveller.GoTo", "args": ["Broken"]},
      {"call": "Traveller.GoTo", "args": ["Broken"]},
      {"frames": 1},
      {"frames": 1},
      {"call": "Traveller.GoTo", "args": ["Broken"]},
      {"frames": 1},
      {"expect": {"log": "SceneLoadNotice: \"Broken\" could not be loaded", "match": "prefix", "count": 2}},
      {"expect": {"active": "path:SceneLoadNotice"}}]})"), 0) << output;
}

TEST_F(SceneLoadNoticeTest, TheMenuIsNoWayOnWhenItIsTheSceneThatFailed) {
  // The cut-off text makes MainMenu itself impossible to load, so a button leading there would
  // only fail again; GoOnButton has to remain.
  Write("scenes/MainMenu.json", R"({"objects": [)");
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [
      {"call": "Traveller.GoTo", "args": ["MainMenu"]},
      {"frames": 1},
      {"expect": {"active": "path:SceneLoadNotice"}},
      {"expect": {"active": "path:SceneLoadNotice/Dim/Card/MenuButton", "is": false}},
      {"expect": {"active": "path:SceneLoadNotice/Dim/Card/GoOnButton"}}]})"), 0) << output;
}

TEST_F(SceneLoadNoticeTest, ABrokenNoticeLeavesTheRunningSceneAndTheLog) {
  // Replaces the fixture's copy, so the scene and then its notice both fail. The run still ends
  // with 0, since error lines in the log do not fail a scenario by themselves.
  Write("resources/System/SceneLoadNotice.json", R"({"root": )");
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [
      {"call": "Traveller.GoTo", "args": ["Broken"]},
      {"frames": 2},
      {"expect": {"scene": "Play"}},
      {"expect": {"exists": "path:SceneLoadNotice", "is": false}},
      {"expect": {"log": "Scene load failed: ", "match": "prefix", "level": "error"}},
      {"expect": {"log": "Resources: cannot instantiate 'System/SceneLoadNotice'", "match": "prefix", "level": "error"}}]})"), 0)
      << output;
}

}  // namespace
}  // namespace host
