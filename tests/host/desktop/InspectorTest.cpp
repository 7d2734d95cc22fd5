/*
 * Checks the inspector's text for one object, its listing of the whole world, and the selection
 * that walks that listing. Describe and Hierarchy are static and work from the world as it is,
 * while an Inspector object remembers what is selected between calls to Step.
 */
#include "host/desktop/Inspector.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace host::testing {
namespace {

TEST(Inspector, ListsFieldsUnderTheirGroupLabelsWithLiveValues) {
  platform::World world;
  platform::GameObject* o = world.CreateObject("Main Camera");
  auto* camera = o->AddComponent<platform::Camera>();
  camera->fieldOfView = 45;

  std::string text = Inspector::Describe(*o);
  size_t projection = text.find("  [Projection]\n");
  size_t fov = text.find("    fieldOfView: 45");
  size_t output = text.find("  [Output]\n");
  size_t depth = text.find("    depth: 0");
  ASSERT_NE(projection, std::string::npos) << text;
  ASSERT_NE(output, std::string::npos) << text;
  // Offsets in the text stand in for grouping: the field belongs to Projection because it comes
  // after that label and before the next one.
  EXPECT_LT(projection, fov);
  EXPECT_LT(fov, output);
  EXPECT_LT(output, depth);

  camera->fieldOfView = 70;
  EXPECT_NE(Inspector::Describe(*o).find("fieldOfView: 70"), std::string::npos);
}

TEST(Inspector, TheHierarchyIndentsChildrenAndMarksInactiveObjects) {
  platform::World world;
  platform::GameObject* root = world.CreateObject("Level");
  platform::GameObject* child = world.CreateObject("Gem", root);
  child->SetActive(false);
  auto lines = Inspector::Hierarchy(world);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "  Gem");
  EXPECT_FALSE(lines[1].active);

  Inspector inspector;
  inspector.Step(world, 1);
  EXPECT_EQ(inspector.selected(), root) << "the first step from nothing lands on the first object";
  // An inactive object is still a stop on the walk, as it is in the listing.
  inspector.Step(world, 1);
  EXPECT_EQ(inspector.selected(), child);
}

}  // namespace
}  // namespace host::testing
