/*
 * Checks how project settings are read: once from the real project file in the source tree, then
 * from small inline texts for the collision matrix and for error messages. Inline texts pass
 * through ParseJson and ParseProjectSettings, while LoadProjectSettings starts from a path.
 * Settings reach a World only when ApplyLayers is called on them.
 */
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/ProjectSettings.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProjectSettingsTest, TheShippingProjectHasTheBuildListTagsAndLayers) {
  // This reads the file the game ships with, so renaming a scene, tag or layer there can fail this
  // test.
  auto settings = LoadProjectSettings(std::string(CATGAME_SOURCE_DIR) + "/assets/project.json");
  ASSERT_TRUE(settings.ok()) << settings.message();
  ASSERT_EQ(settings->buildList.size(), 3u);
  EXPECT_EQ(settings->buildList[0].name, "Consent");
  EXPECT_EQ(settings->BuildIndexOf("MainMenu"), 1);
  EXPECT_EQ(settings->BuildIndexOf("Cat Main GamePlay"), 2);
  EXPECT_EQ(settings->buildList[2].file, "scenes/Cat Main GamePlay.json");
  for (const char* tag : {"Player", "Item", "Ball", "Granny", "Untagged", "Gem", "Key", "ChestBox", "Punch", "GunShoks",
                          "MouseMachine", "cooler", "Stick", "Baloons", "Ground", "MainCamera"})
    EXPECT_NE(std::find(settings->tags.begin(), settings->tags.end(), tag), settings->tags.end()) << tag;
  World world;
  // The world looks names up in its own table, so the layers must be applied before the lookups
  // below.
  ApplyLayers(world, settings.value());
  EXPECT_EQ(world.layers().NameToLayer("Ignore Raycast"), LayerTable::kIgnoreRaycast);
  EXPECT_GE(world.layers().NameToLayer("GroundedItem"), 0);
  EXPECT_GE(world.layers().NameToLayer("Item"), 0);
  EXPECT_NEAR(settings->fixedTimestep, 0.02f, 1e-6);
  EXPECT_NEAR(settings->gravity.y, -9.81f, 1e-4);
}

TEST(ProjectSettingsTest, TheCollisionMatrixIgnoresListedPairsBothWays) {
  auto doc = ParseJson(R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "GroundedItem", "Item"],
                           "collisionMatrix": {"ignore": [["GroundedItem", "Item"]]}})", "p.json");
  auto s = ParseProjectSettings(doc.value(), "p.json");
  ASSERT_TRUE(s.ok()) << s.message();
  // A layer's number is its position in the list, counted from 0, so GroundedItem is 6 and Item is
  // 7. Only that pair is ignored; a layer still collides with itself and with layers not paired
  // with it.
  EXPECT_FALSE(s->LayersCollide(6, 7));
  EXPECT_FALSE(s->LayersCollide(7, 6));
  EXPECT_TRUE(s->LayersCollide(6, 6));
  EXPECT_TRUE(s->LayersCollide(0, 7));
}

TEST(ProjectSettingsTest, BadSettingsNameThePathAndReason) {
  struct Case {
    const char* text;
    const char* piece;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"buildList": ["A", "A"]})", "buildList[1]: the scene 'A' is listed twice"},
           {R"({"buildList": [{"file": "x.json"}]})", "buildList[0].name: a scene needs a name"},
           {R"({"layers": ["Default", "TransparentFX", "Water"]})", "layers[2]: layer 2 must be \"Ignore Raycast\""},
           {R"({"collisionMatrix": {"ignore": [["Default", "Lava"]]}})", "collisionMatrix.ignore[0][1]: unknown layer 'Lava'"},
           {R"({"physics": {"fixedTimestep": 0}})", "physics.fixedTimestep"},
           {R"({"tags": ["A", 3]})", "tags[1]: expected a text"},
           {R"({"scenes": []})", "scenes: unknown key"}}) {
    auto doc = ParseJson(c.text, "p.json");
    // Each text is well-formed JSON, so the refusal has to come from ParseProjectSettings.
    ASSERT_TRUE(doc.ok());
    auto s = ParseProjectSettings(doc.value(), "p.json");
    ASSERT_FALSE(s.ok()) << c.text;
    // Joining the file name and the piece before searching demands that the path follows the file
    // name directly.
    EXPECT_NE(s.message().find(std::string("p.json: ") + c.piece), std::string::npos) << s.message();
  }
}

}  // namespace
}  // namespace platform
