// The random-play soak on a small build list: it reaches every scene and the buttons there, is the
// same from the same seed, and with "noErrors" stops at the first error line.
#include "host/scenario/Scenario.h"
#include "tests/host/ScenarioFixture.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace host {
namespace {

using namespace platform;

// Counts what reaches it in a field a scenario reads back.
class Tally : public Component {
 public:
  int taps = 0;
  int presses = 0;
  // The log line carries the active scene's name, which lets a scenario tell a tap in Hall from
  // one in Yard.
  void Tap() {
    ++taps;
    Log::Infof("Tally: tap in {}", SceneManager::Of(world()).activeSceneName());
  }
  // Writes at error level, the thing "noErrors" watches for.
  void Fault() { Log::Error("Tally: a fault"); }
  // Called for a press on the object itself, which is why the scenes give Tally a BoxCollider.
  void OnMouseDown() override { ++presses; }
  static void Register(TypeBuilder<Tally>& t) {
    t.Field("taps", &Tally::taps).Field("presses", &Tally::presses).Op<&Tally::Tap>("Tap").Op<&Tally::Fault>("Fault");
  }
};
PLATFORM_REGISTER_COMPONENT(Tally);

class RandomPlayTest : public ScenarioFixture {
 protected:
  RandomPlayTest() {
    std::filesystem::copy(DefaultAssetsDir() + "/config", dir() / "config");
    Write("project.json", R"({"buildList": ["Hall", "Yard"]})");
    // Both scenes have the same content, so only the scene name in the log tells them apart. Off
    // is not interactable and is wired to Fault: a press that got through would log an error and
    // end a "noErrors" run.
    for (const char* scene : {"Hall", "Yard"})
      Write(std::string("scenes/") + scene + ".json", R"({"objects": [
        {"id": "tally", "name": "Tally", "components": [{"type": "Tally"}, {"type": "BoxCollider"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Tap", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [[{"ref": "tally"}, "Tap"]]}}]},
          {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "fields": {"interactable": false, "onClick": [[{"ref": "tally"}, "Fault"]]}}]}]}]})");
  }
};

TEST_F(RandomPlayTest, ReachesEveryScenesButtonsAndObjectsTheSameWayFromTheSameSeed) {
  // A result of 0 proves several things at once: both scenes were loaded and tapped in, the
  // summary was logged exactly once, and the disabled button never fired.
  const std::string text = R"({"steps": [
      {"randomPlay": {"seconds": 40, "seed": 11, "noErrors": true, "sceneSeconds": 10}},
      {"expect": {"log": "random play (seed 11): ", "match": "prefix", "count": 1}},
      {"expect": {"log": "scenes: Hall, Yard", "match": "contains"}},
      {"expect": {"log": "Loaded scene Yard", "match": "prefix"}},
      {"expect": {"log": "Tally: tap in Hall"}},
      {"expect": {"log": "Tally: tap in Yard"}},
      {"expect": {"noLog": "Tally: a fault"}}]})";
  ASSERT_EQ(Run(text), 0) << output;
  // The summary is the run's last log line, which a failed log check shows.
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 40, "seed": 11, "sceneSeconds": 10}},
                               {"expect": {"log": "no such line"}}]})"), 1);
  // The next run repeats this one, seed included, and must print the same text from "the last: "
  // on. If that marker were absent, find would give npos and substr would throw, so the test could
  // not pass on two empty strings.
  std::string first = output.substr(output.find("the last: "));
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 40, "seed": 11, "sceneSeconds": 10}},
                               {"expect": {"log": "no such line"}}]})"), 1);
  EXPECT_EQ(output.substr(output.find("the last: ")), first);
  EXPECT_NE(first.find("random play (seed 11): 40 s"), std::string::npos) << first;
  EXPECT_NE(first.find(" taps"), std::string::npos) << first;
}

TEST_F(RandomPlayTest, NoErrorsStopsAtTheFirstErrorLine) {
  // Takes the place of the fixture's Hall, the first scene in the build list. Its one button logs
  // an error, so the soak is bound to meet one soon if it presses anything.
  Write("scenes/Hall.json", R"({"objects": [
      {"id": "tally", "name": "Tally", "components": [{"type": "Tally"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bad", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [[{"ref": "tally"}, "Fault"]]}}]}]}]})");
  // The 600 s are only an upper limit, since the run is to end at the first fault with code 1.
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 600, "seed": 2, "noErrors": true}}]})"), 1) << output;
  EXPECT_NE(output.find("an error was logged: Tally: a fault"), std::string::npos) << output;
  // Without it the soak plays on to its end.
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 20, "seed": 2}}]})"), 0) << output;
}

// Each text has one mistake and must give 2. A missing "seconds" is reported against randomPlay
// itself, while a bad value is reported against its own key.
TEST_F(RandomPlayTest, MalformedOptionsNameTheirPath) {
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seed": 2}}]})"), 2);
  EXPECT_NE(output.find("steps[0].randomPlay: random play needs \"seconds\""), std::string::npos) << output;
  // 1e9 is a valid number but lies above the limit of 86400 seconds, which is one day.
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 1e9}}]})"), 2);
  EXPECT_NE(output.find("steps[0].randomPlay.seconds: expected seconds from 0 to 86400"), std::string::npos) << output;
  EXPECT_EQ(Run(R"({"steps": [{"randomPlay": {"seconds": 5, "seed": -1}}]})"), 2);
  EXPECT_NE(output.find("steps[0].randomPlay.seed: expected a non-negative integer"), std::string::npos) << output;
}

}  // namespace
}  // namespace host
