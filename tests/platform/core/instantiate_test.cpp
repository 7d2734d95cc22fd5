// Instantiate: a copy of an object and its hierarchy, fields copied, references inside the copy
// pointing at the copy, placed at a position and rotation or under a parent.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Has a field for each kind of reference a copy must handle: inside and outside the hierarchy,
// single, in a list and in a callback list. awakePower records what power was when Awake ran, and
// -1 means Awake hasn't run.
class Part : public Component {
 public:
  int power = 0;
  std::string label;
  Ref<GameObject> self;        // an object inside the copied hierarchy
  Ref<GameObject> outside;     // an object outside it
  Ref<Part> sibling;           // a component inside it
  std::vector<Ref<Part>> all;  // a list of components inside it
  CallbackList onHit;          // calls into the hierarchy
  int awakePower = -1;
  int hits = 0;
  void Awake() override { awakePower = power; }
  void Hit() { ++hits; }
  static void Register(TypeBuilder<Part>& t) {
    // Lists the fields a copy takes over. awakePower and hits are left out, so a copy starts with
    // their defaults and they tell what happened to the copy itself.
    t.Field("power", &Part::power).Field("label", &Part::label).Field("self", &Part::self);
    t.Field("outside", &Part::outside).Field("sibling", &Part::sibling).Field("all", &Part::all);
    t.Field("onHit", &Part::onHit).Op<&Part::Hit>("Hit");
  }
};
PLATFORM_REGISTER_COMPONENT(Part);

class NotRegistered : public Component {};

class Instantiation : public CoreTest {
 protected:
  Instantiation() {
    World::Construction build(world);
    // An object outside the copied hierarchy, not the World, which is the fixture's world.
    world_ = world.CreateObject("World Anchor");
    original = world.CreateObject("Chest");
    original->SetTag("Chest");
    original->SetLayer(8);
    original->transform().SetLocalPosition({1, 2, 3});
    original->transform().SetLocalScale(Vec3(2));
    lid = world.CreateObject("Lid", original);
    lid->transform().SetLocalPosition({0, 1, 0});
    body = original->AddComponent<Part>();
    lidPart = lid->AddComponent<Part>();
    body->power = 5;
    body->label = "body";
    body->self = lid;
    body->outside = world_;
    body->sibling = lidPart;
    // Contains the holder itself as well as a child's component, so remapping has to work for a
    // reference back to its own owner too.
    body->all = {Ref<Part>(body), Ref<Part>(lidPart)};
    body->onHit.Add(lidPart, "Hit");
    lidPart->power = 9;
    lidPart->SetEnabled(false);
    // Created after the lid, so the tests reach it as child 1.
    GameObject* hidden = world.CreateObject("Hidden", original);
    hidden->SetActive(false);
  }
  GameObject* world_ = nullptr;
  GameObject* original = nullptr;
  GameObject* lid = nullptr;
  Part* body = nullptr;
  Part* lidPart = nullptr;
};

TEST_F(Instantiation, TheCopyHasTheHierarchyNamesTagsLayersAndPlacements) {
  // With no parent or placement given, the copy becomes a root object and keeps the original's
  // local placement.
  GameObject* copy = world.Instantiate(*original);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->name(), "Chest");
  EXPECT_EQ(copy->tag(), "Chest");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_TRUE(Near(copy->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(copy->transform().localScale(), Vec3(2)));
  ASSERT_EQ(copy->ChildCount(), 2u);
  EXPECT_EQ(copy->GetChild(0)->name(), "Lid");
  EXPECT_TRUE(Near(copy->GetChild(0)->transform().localPosition(), {0, 1, 0}));
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());
  EXPECT_EQ(original->ChildCount(), 2u) << "the original is untouched";
}

TEST_F(Instantiation, TheCopyHasCopiesOfTheFieldsBeforeItsAwake) {
  GameObject* copy = world.Instantiate(*original);
  Part* cb = copy->GetComponent<Part>();
  Part* cl = copy->GetChild(0)->GetComponent<Part>();
  ASSERT_TRUE(cb && cl);
  EXPECT_NE(cb, body);
  EXPECT_EQ(cb->power, 5);
  EXPECT_EQ(cb->label, "body");
  // A 0 here would mean that Awake ran before the fields were copied, and -1 that it didn't run at
  // all.
  EXPECT_EQ(cb->awakePower, 5) << "fields are in place when Awake runs";
  EXPECT_EQ(cl->power, 9);
  EXPECT_FALSE(cl->enabled()) << "the enabled flag is copied";
  // Awake runs on a disabled component too, as long as its object is active.
  EXPECT_EQ(cl->awakePower, 9);
}

TEST_F(Instantiation, ReferencesInsideTheCopyPointAtTheCopy) {
  GameObject* copy = world.Instantiate(*original);
  Part* cb = copy->GetComponent<Part>();
  Part* cl = copy->GetChild(0)->GetComponent<Part>();
  EXPECT_EQ(cb->self.get(), copy->GetChild(0));
  EXPECT_EQ(cb->sibling.get(), cl);
  ASSERT_EQ(cb->all.size(), 2u);
  EXPECT_EQ(cb->all[0].get(), cb);
  EXPECT_EQ(cb->all[1].get(), cl);
  EXPECT_EQ(cb->outside.get(), world_) << "references outside the copy stay as they were";
  // The targets of a callback list are redirected like other references: the copied lid takes the
  // hit and the original lid takes none.
  cb->onHit.Fire();
  EXPECT_EQ(cl->hits, 1);
  EXPECT_EQ(lidPart->hits, 0);
}

TEST_F(Instantiation, ACopyAtAPositionAndRotationUnderAParent) {
  GameObject* holder = world.CreateObject("Holder");
  holder->transform().SetPosition({10, 0, 0});
  Quat turn = FromEuler({0, 90, 0});
  // The position and rotation are in world space: the holder stands at x = 10, yet the copy ends
  // up at (3, 0, 3).
  GameObject* copy = world.Instantiate(*original, {3, 0, 3}, turn, holder);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_TRUE(Near(copy->transform().position(), {3, 0, 3}));
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), turn));
  // With a parent alone, the local placement is kept and the world position follows from it: 10 +
  // 1 gives x = 11.
  GameObject* local = world.Instantiate(*original, holder);
  EXPECT_TRUE(Near(local->transform().localPosition(), {1, 2, 3})) << "the original's local placement";
  EXPECT_TRUE(Near(local->transform().position(), {11, 2, 3}));
}

TEST_F(Instantiation, TheCopyGoesThroughTheLifecycleLikeAnyNewObject) {
  GameObject* copy = world.Instantiate(*original);
  Ref<Part> cb(copy->GetComponent<Part>());
  world.Step(0.1f);
  EXPECT_TRUE(cb->isActiveAndEnabled());
  GameObject* holderOff = world.CreateObject("Off");
  // The parent is inactive before the copy is made, so the copy is never active in the hierarchy
  // and its Awake waits for the activation below. It then sees the copied power of 5.
  holderOff->SetActive(false);
  GameObject* dormant = world.Instantiate(*original, holderOff);
  EXPECT_EQ(dormant->GetComponent<Part>()->awakePower, -1) << "no Awake under an inactive parent";
  holderOff->SetActive(true);
  EXPECT_EQ(dormant->GetComponent<Part>()->awakePower, 5);
}

TEST_F(Instantiation, AComponentWithNoRegisteredTypeIsLeftOutWithAnError) {
  LogCapture log;
  // Added to the original beside its Part. The unregistered component is dropped with an error,
  // while the object and its registered components are still copied.
  original->AddComponent<NotRegistered>();
  GameObject* copy = world.Instantiate(*original);
  EXPECT_EQ(copy->GetComponent<NotRegistered>(), nullptr);
  EXPECT_NE(copy->GetComponent<Part>(), nullptr);
  EXPECT_TRUE(log.Contains("Instantiate: a component of Chest has no registered type and is not copied"));
}

}  // namespace
}  // namespace coretest
