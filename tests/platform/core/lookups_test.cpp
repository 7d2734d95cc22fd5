// Lookups across the world: by type (kept objects first, then the scene's in hierarchy order), by
// name (active objects only), by tag.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Has no Register function, so a type with no fields or operations can still be registered and
// looked up by its name.
class Manager : public Component {
 public:
  std::string id;
};
PLATFORM_REGISTER_COMPONENT(Manager);

class Lookups : public CoreTest {
 protected:
  // The id repeats the object's name, so a list of found components can be compared as plain
  // strings.
  Manager* Make(const std::string& name, GameObject* parent = nullptr) {
    Manager* m = world.CreateObject(name, parent)->AddComponent<Manager>();
    m->id = name;
    return m;
  }
  std::vector<std::string> Ids(const std::vector<Manager*>& found) {
    std::vector<std::string> out;
    for (auto* m : found) out.push_back(m->id);
    return out;
  }
};

TEST_F(Lookups, ByTypeFindsKeptObjectsFirstThenTheSceneInHierarchyOrder) {
  Manager* first = Make("First");
  Make("FirstKid", &first->gameObject());
  Make("Second");
  Manager* kept = Make("AdManager");
  // The kept object was created last, so finding it first shows that being kept outranks the order
  // of creation.
  world.KeepAcrossLoads(&kept->gameObject());
  EXPECT_EQ(world.FindObjectOfType<Manager>(), kept);
  // FirstKid comes before Second because the scene is walked depth first.
  EXPECT_THAT(Ids(world.FindObjectsOfType<Manager>()), ElementsAre("AdManager", "First", "FirstKid", "Second"));
  EXPECT_EQ(world.FindObjectOfType(*TypeRegistry::Global().Find("Manager")), kept);
}

TEST_F(Lookups, ByTypeSkipsInactiveObjectsUnlessAsked) {
  Manager* off = Make("Off");
  Manager* on = Make("On");
  // Active in itself but under an inactive parent, which is enough for the default lookup to skip
  // it.
  Make("UnderOff", &off->gameObject());
  off->gameObject().SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Manager>(), on);
  EXPECT_THAT(Ids(world.FindObjectsOfType<Manager>()), ElementsAre("On"));
  EXPECT_EQ(world.FindObjectOfType<Manager>(true), off);
  // Hierarchy order again: UnderOff follows its parent although On was created before it.
  EXPECT_THAT(Ids(world.FindObjectsOfType<Manager>(true)), ElementsAre("Off", "UnderOff", "On"));
}

TEST_F(Lookups, ByTypeFindsNothingOnceTheOnlyOneIsGone) {
  Manager* m = Make("Only");
  // Takes effect at once, so the lookups below need no frame in between.
  world.DestroyImmediate(&m->gameObject());
  EXPECT_EQ(world.FindObjectOfType<Manager>(), nullptr);
  EXPECT_TRUE(world.FindObjectsOfType<Manager>().empty());
}

TEST_F(Lookups, ByNameFindsActiveObjectsOnly) {
  GameObject* level = world.CreateObject("Level");
  GameObject* holder = world.CreateObject("LevelHolder", level);
  GameObject* quest = world.CreateObject("Quest");
  EXPECT_EQ(world.Find("Quest"), quest);
  EXPECT_EQ(world.Find("LevelHolder"), holder) << "children are found by their own name";
  // A name with a slash is taken as a path from parent to child.
  EXPECT_EQ(world.Find("Level/LevelHolder"), holder);
  quest->SetActive(false);
  EXPECT_EQ(world.Find("Quest"), nullptr);
  // The holder's own flag is still on; the inactive parent alone hides it from Find, both by name
  // and by path.
  level->SetActive(false);
  EXPECT_EQ(world.Find("LevelHolder"), nullptr);
  EXPECT_EQ(world.Find("Level/LevelHolder"), nullptr);
  EXPECT_EQ(world.FindByPath("Level/LevelHolder"), holder) << "by path, inactive ones too";
  EXPECT_EQ(world.Find("Nobody"), nullptr);
}

TEST_F(Lookups, ByNameFindsTheFirstInHierarchyOrder) {
  GameObject* a = world.CreateObject("Twin");
  world.CreateObject("Twin");
  EXPECT_EQ(world.Find("Twin"), a);
}

TEST_F(Lookups, ByTagFindsActiveObjectsWithThatTag) {
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  // The tagged child sits under an untagged parent, so the search has to go through the whole
  // hierarchy and not just the tagged roots.
  GameObject* c = world.CreateObject("C", b);
  a->SetTag("Item");
  c->SetTag("Item");
  EXPECT_EQ(world.FindWithTag("Item"), a);
  EXPECT_THAT(world.FindObjectsWithTag("Item"), ElementsAre(a, c));
  a->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Item"), c);
  // Changing the tag takes the object out of the next lookup at once; a is still inactive, so
  // nothing is left to find.
  c->SetTag("Untagged");
  EXPECT_EQ(world.FindWithTag("Item"), nullptr);
}

TEST_F(Lookups, ComponentsAreFoundOnTheObjectItsChildrenAndItsParents) {
  GameObject* root = world.CreateObject("Root");
  GameObject* mid = world.CreateObject("Mid", root);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  Manager* m = leaf->AddComponent<Manager>();
  // A second component of the same type on one object: the single lookups return the one added
  // first, GetComponents both in the order they were added.
  Manager* m2 = leaf->AddComponent<Manager>();
  EXPECT_EQ(root->GetComponentInChildren<Manager>(), m);
  EXPECT_EQ(leaf->GetComponentInParent<Manager>(), m);
  // The parent search begins at the object itself and goes upwards, so the leaf finds its own
  // component and the root doesn't see the one below it.
  EXPECT_EQ(root->GetComponentInParent<Manager>(), nullptr);
  EXPECT_THAT(leaf->GetComponents<Manager>(), ElementsAre(m, m2));
  // Deactivating the middle object hides the leaf's components from a search from the root, unless
  // inactive ones are asked for.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Manager>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Manager>(true), m);
  // A lookup on a component searches its own object and may return that same component.
  EXPECT_EQ(m->GetComponent<Manager>(), m);
}

}  // namespace
}  // namespace coretest
