// Objects in a hierarchy and their transforms, and the math helpers the Parts rely on.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>
#include <vector>

namespace coretest {
namespace {

using Hierarchy = CoreTest;
using Transforms = CoreTest;

// The tree is Root with the children A and B, and Leaf under B. Children are kept in the order
// they were created, so B is child 1 and its SiblingIndex is 1.
TEST_F(Hierarchy, ChildrenKeepTheirOrderAndKnowTheirParentAndRoot) {
  GameObject* root = world.CreateObject("Root");
  GameObject* a = world.CreateObject("A", root);
  GameObject* b = world.CreateObject("B", root);
  GameObject* leaf = world.CreateObject("Leaf", b);
  EXPECT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(root->FirstChild(), a);
  EXPECT_EQ(root->GetChild(1), b);
  // An index equal to the child count gives null instead of failing, so a caller may probe one
  // past the end.
  EXPECT_EQ(root->GetChild(2), nullptr);
  EXPECT_EQ(leaf->parent(), b);
  EXPECT_EQ(leaf->Root(), root);
  EXPECT_EQ(root->Root(), root);
  EXPECT_EQ(leaf->Path(), "Root/B/Leaf");
  // FindChild takes a path relative to the object it is called on, without that object's own name,
  // while FindByPath below starts with the name of a root.
  EXPECT_EQ(root->FindChild("B/Leaf"), leaf);
  EXPECT_EQ(b->SiblingIndex(), 1);
  EXPECT_EQ(world.FindByPath("Root/B/Leaf"), leaf);
}

// Tag and layer are not inherited. The parent gets both after the child exists, and the child must
// keep its defaults, "Untagged" and layer 0.
TEST_F(Hierarchy, NameTagAndLayerBelongToTheObjectItself) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", parent);
  EXPECT_EQ(child->tag(), "Untagged");
  parent->SetTag("Player");
  parent->SetLayer(world.layers().NameToLayer("Water"));
  EXPECT_EQ(child->tag(), "Untagged");
  EXPECT_EQ(child->layer(), 0);
  EXPECT_TRUE(parent->CompareTag("Player"));
  EXPECT_EQ(world.layers().LayerToName(parent->layer()), "Water");
  // A layer slot can be named at run time and is then found in both directions. A name nobody
  // registered gives -1, which a caller has to check before using the result as a layer.
  world.layers().SetName(8, "GroundedItem");
  EXPECT_EQ(world.layers().NameToLayer("GroundedItem"), 8);
  EXPECT_EQ(world.layers().NameToLayer("Nope"), -1);
  EXPECT_EQ(world.layers().NameToLayer("Ignore Raycast"), LayerTable::kIgnoreRaycast);
}

// An object counts as active only if its own flag and the flag of each ancestor are on. activeSelf
// reports the own flag alone, so it stays true while Root is off.
TEST_F(Hierarchy, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* root = world.CreateObject("Root");
  GameObject* mid = world.CreateObject("Mid", root);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  EXPECT_TRUE(leaf->activeInHierarchy());
  root->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  // Mid goes off while Root is already off. When Root comes back, Leaf must stay inactive because
  // of Mid alone, so switching an ancestor on may not simply mark the whole subtree active.
  mid->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(root->activeInHierarchy());
  mid->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(Hierarchy, ANewChildOfAnInactiveParentIsInactiveInTheHierarchy) {
  GameObject* root = world.CreateObject("Root");
  root->SetActive(false);
  GameObject* child = world.CreateObject("Child", root);
  // The child's own flag starts out on. Only the state derived from the parent is off, so
  // switching Root on later would be enough to activate the child.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

// Moving an object under an inactive parent has the same effect on its components as switching it
// off, and moving it out again the same effect as switching it on.
TEST_F(Hierarchy, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  GameObject* off = world.CreateObject("Off");
  off->SetActive(false);
  Recorder* r = MakeRecorded(world, "R");
  r->gameObject().SetParent(off);
  EXPECT_FALSE(r->gameObject().activeInHierarchy());
  EXPECT_TRUE(Saw("R.OnDisable"));
  r->gameObject().SetParent(nullptr);
  EXPECT_TRUE(r->gameObject().activeInHierarchy());
  // One OnEnable comes from creating the recorder and the second from leaving the inactive parent.
  EXPECT_EQ(CountOf("R.OnEnable"), 2);
  // An object that loses its parent is appended after the existing roots, so R stands behind Off.
  EXPECT_EQ(world.SceneRoots().back().get(), &r->gameObject());
}

TEST_F(Hierarchy, SetParentRefusesACycle) {
  GameObject* root = world.CreateObject("Root");
  GameObject* child = world.CreateObject("Child", root);
  // Hanging Root under its own child would close a loop, and any walk up the parent links would
  // then never end. The call is refused and leaves both links as they were.
  root->SetParent(child);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(child->parent(), root);
}

// A world position is the parent position plus the parent rotation applied to the scaled local
// position. Here (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to (10, 0, 0),
// giving (12, 0, 0).
TEST_F(Transforms, WorldPlacementComposesParentPositionRotationAndScale) {
  GameObject* parent = world.CreateObject("Parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale(Vec3(2));
  GameObject* child = world.CreateObject("Child", parent);
  child->transform().SetLocalPosition({0, 0, 1});
  // Parent turned right by 90 degrees: its forward is +x; scale 2 doubles the offset.
  EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child->transform().lossyScale(), Vec3(2)));
  // Writing a world position solves the same formula backwards. The offset from the parent is (0,
  // 0, -4); turned back by 90 degrees it is (4, 0, 0), and divided by the scale of 2 it is (2, 0,
  // 0).
  child->transform().SetPosition({10, 0, -4});
  EXPECT_TRUE(Near(child->transform().localPosition(), {2, 0, 0}));
  EXPECT_TRUE(Near(parent->transform().InverseTransformPoint({10, 0, -4}), {2, 0, 0}));
}

// By default SetParent rewrites the local values so that the object does not move in the world.
// The parent's scale is uniform on purpose: under a rotated parent with unequal scales, a
// position, rotation and scale could not in general reproduce the old placement exactly.
TEST_F(Transforms, SetParentKeepsTheWorldPlacementByDefault) {
  GameObject* parent = world.CreateObject("Parent");
  parent->transform().SetPosition({5, 1, 0});
  parent->transform().SetEulerAngles({0, 45, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* item = world.CreateObject("Item");
  item->transform().SetPosition({1, 2, 3});
  item->transform().SetEulerAngles({10, 20, 30});
  Quat before = item->transform().rotation();
  item->SetParent(parent);
  EXPECT_TRUE(Near(item->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(item->transform().rotation(), before));
  EXPECT_TRUE(Near(item->transform().lossyScale(), Vec3(1)));
  // The parent scales by 2, so the local scale has to become 1 / 2 = 0.5 for the world scale to
  // stay 1.
  EXPECT_TRUE(Near(item->transform().localScale(), Vec3(0.5f)));
  // Detaching converts in the other direction: the world placement becomes the local one, and the
  // scale returns from 0.5 to 1.
  item->SetParent(nullptr);
  EXPECT_TRUE(Near(item->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(item->transform().localScale(), Vec3(1)));
}

TEST_F(Transforms, SetParentWithoutKeepingTheWorldPlacementKeepsTheLocalOne) {
  GameObject* parent = world.CreateObject("Parent");
  parent->transform().SetPosition({5, 0, 0});
  GameObject* item = world.CreateObject("Item");
  item->transform().SetPosition({1, 2, 3});
  uint64_t version = item->transform().version();
  // With false the local values stay untouched and the object jumps in the world: local (1, 2, 3)
  // under a parent at (5, 0, 0) puts it at (6, 2, 3).
  item->SetParent(parent, false);
  EXPECT_TRUE(Near(item->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(item->transform().position(), {6, 2, 3}));
  // No local value changed, yet the version must rise because the world placement did. Code that
  // compares versions would otherwise keep using the old place.
  EXPECT_GT(item->transform().version(), version) << "followers learn that the object moved";
}

// Angles read back lie in the range from 0 up to 360, so a negative input returns with 360 added:
// -10 reads as 350, -20 as 340 and -30 as 330. Code that compares angles must not expect the sign
// it wrote.
TEST_F(Transforms, EulerAnglesGoInAndComeOutInZeroTo360) {
  GameObject* o = world.CreateObject("O");
  o->transform().SetEulerAngles({10, 20, 30});
  EXPECT_TRUE(Near(o->transform().eulerAngles(), {10, 20, 30}, 1e-3f));
  o->transform().SetEulerAngles({-10, -20, -30});
  EXPECT_TRUE(Near(o->transform().eulerAngles(), {350, 340, 330}, 1e-3f));
  o->transform().SetLocalEulerAngles({0, 0, 0});
  EXPECT_TRUE(Near(o->transform().localEulerAngles(), {0, 0, 0}, 1e-3f));
}

TEST_F(Transforms, EulerAnglesApplyZThenXThenY) {
  // z first: the right axis turns up; then y turns it further (right-handed about +y: z -> x).
  Quat q = FromEuler({0, 90, 90});
  // This pins the order. With z first, right turns to up and the y turn leaves it there. With y
  // first, right would go to (0, 0, -1) and the z turn would leave it there instead.
  EXPECT_TRUE(Near(q * kRight, {0, 1, 0}));
  // Forward is untouched by the z turn, and the y turn then takes it to +x.
  EXPECT_TRUE(Near(q * kForward, {1, 0, 0}));
  EXPECT_TRUE(Near(FromEuler({90, 0, 0}) * kForward, {0, -1, 0})) << "a positive x angle pitches down";
}

// A wheel that keeps spinning one way collects a large negative angle, and game code still needs
// to read where it stands within one turn. Since 5040 is 14 full turns, -5040 + target has to read
// back as target.
TEST_F(Transforms, AWheelTurnedFarIntoTheNegativesReadsBackItsZAngleIn0To360) {
  GameObject* wheel = world.CreateObject("Wheel");
  for (float target : {37.0f, 0.0f, 359.0f, 180.0f, 90.5f}) {
    wheel->transform().SetEulerAngles({0, 0, -5040 + target});
    float z = wheel->transform().localEulerAngles().z;
    EXPECT_GE(z, 0.0f);
    EXPECT_LT(z, 360.0f);
    // The distance is measured around the circle. For a target of 0 a reading of 359.99 gives a
    // plain difference of 359.99, but the other way round it is only 0.01.
    float off = std::abs(z - target);
    EXPECT_LT(std::min(off, 360.0f - off), 0.05f) << "target " << target << ", got " << z;
  }
  // Step by step, as the wheel of fortune turns.
  float angle = 0;
  // 504 steps of -10 degrees add up to -5040, which is 14 turns. The write of angle + 37 after the
  // loop is therefore -5003 and must read as 37.
  for (int i = 0; i < 504; ++i) {
    angle -= 10;
    wheel->transform().SetEulerAngles({0, 0, angle});
  }
  wheel->transform().SetEulerAngles({0, 0, angle + 37});
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 37.0f, 0.05f);
  EXPECT_NEAR(Repeat360(-5003), 37.0f, 1e-3f);
  // The range is half open: 360 itself wraps to 0.
  EXPECT_EQ(Repeat360(360), 0.0f);
  // Adding 360 to a tiny negative number rounds to exactly 360 in a float, because neighbouring
  // floats there are about 0.00003 apart. That result has to be folded to 0 as well.
  EXPECT_EQ(Repeat360(-1e-7f), 0.0f) << "never reads 360";
}

// Without rotation the three directions are the constants kForward, kUp and kRight. A turn of 90
// degrees about y takes forward to +x and right to -z, and leaves up alone.
TEST_F(Transforms, ForwardUpAndRightFollowTheRotation) {
  GameObject* o = world.CreateObject("O");
  EXPECT_TRUE(Near(o->transform().forward(), kForward));
  EXPECT_TRUE(Near(o->transform().up(), kUp));
  EXPECT_TRUE(Near(o->transform().right(), kRight));
  o->transform().SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(o->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(o->transform().right(), {0, 0, -1}));
  EXPECT_TRUE(Near(o->transform().up(), kUp));
}

TEST_F(Transforms, RotateTurnsAboutTheOwnAxes) {
  GameObject* o = world.CreateObject("O");
  o->transform().SetEulerAngles({0, 90, 0});  // facing +x
  // Own X axis is now world -z; pitching 90 degrees about it points forward straight down.
  o->transform().Rotate({90, 0, 0});
  // A turn about the world's x axis would have left forward at +x, since it lies on that axis.
  // Only a turn about the object's own axis brings it down.
  EXPECT_TRUE(Near(o->transform().forward(), {0, -1, 0}));
  // Per-frame spin: 36 steps of 10 degrees come back to the start.
  GameObject* spinner = world.CreateObject("Spinner");
  for (int i = 0; i < 36; ++i) spinner->transform().Rotate({10, 0, 0});
  // A full turn built from quaternion products arrives near the negated identity, which is the
  // same rotation, so rotations are compared here and not components. The wider tolerance leaves
  // room for the rounding of 36 products.
  EXPECT_TRUE(SameRotation(spinner->transform().rotation(), Identity(), 0.05f));
}

TEST_F(Transforms, LookRotationPointsForwardAndKeepsUpUp) {
  // The direction need not have length 1, as the expectation below compares with the normalized
  // one. It is level, so up can stay exactly up.
  Quat q = LookRotation({1, 0, 1});
  EXPECT_TRUE(Near(q * kForward, Normalized({1, 0, 1})));
  EXPECT_TRUE(Near(q * kUp, kUp));
  // Looking straight down leaves no sideways axis to derive from up and forward, because the two
  // are parallel. The result must still be a valid rotation that points down.
  Quat down = LookRotation({0, -1, 0});
  EXPECT_TRUE(Near(down * kForward, {0, -1, 0})) << "parallel to up still points where asked";
  // A zero direction gives the identity and not a rotation full of NaN.
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Identity()));
  GameObject* o = world.CreateObject("O");
  o->transform().SetPosition({1, 0, 0});
  o->transform().LookAt({1, 0, -5});
  EXPECT_TRUE(Near(o->transform().forward(), {0, 0, -1}));
  Quat before = o->transform().rotation();
  // Looking at its own position leaves no direction. Unlike LookRotation with a zero vector, which
  // returns the identity, LookAt keeps the rotation the object had.
  o->transform().LookAt(o->transform().position());
  EXPECT_TRUE(SameRotation(o->transform().rotation(), before)) << "no direction: the rotation stays";
}

TEST_F(Transforms, SlerpIsClampedAndGoesTheShortWay) {
  Quat a = Identity();
  Quat b = AngleAxis(90, kUp);
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), AngleAxis(45, kUp)));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b)) << "t clamped to 1";
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a)) << "t clamped to 0";
  // Turning from 10 to 350 degrees goes through 0, not through 180.
  Quat from = AngleAxis(10, kUp), to = AngleAxis(350, kUp);
  // The quaternions for 10 and 350 degrees have a negative dot product, cos 170, so blending them
  // as they are would take the long way through 180. The midpoint of the short way is 0.
  EXPECT_TRUE(SameRotation(Slerp(from, to, 0.5f), Identity(), 0.05f));
  EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
  // The last argument is the largest step in degrees. A step of 30 of the 90 degrees stops at 30,
  // while a step of 300 ends on the target and does not pass it.
  EXPECT_TRUE(SameRotation(RotateTowards(a, b, 30), AngleAxis(30, kUp)));
  EXPECT_TRUE(SameRotation(RotateTowards(a, b, 300), b));
}

// The distance to the target is 5, so the first step of 2 covers 2/5 of (3, 4, 0), which is (1.2,
// 1.6, 0). After the second step 1 is left, less than a step, so the third lands on the target.
TEST_F(Transforms, MoveTowardsNeverOvershoots) {
  Vec3 at(0);
  Vec3 target(3, 4, 0);  // 5 away
  at = MoveTowards(at, target, 2);
  EXPECT_TRUE(Near(at, {1.2f, 1.6f, 0}));
  at = MoveTowards(at, target, 2);
  at = MoveTowards(at, target, 2);
  // The comparison is exact, so callers may test for arrival with ==.
  EXPECT_EQ(at, target);
  // Already being at the target leaves no direction to divide by a length, and the target must
  // come back unchanged.
  EXPECT_EQ(MoveTowards(target, target, 1), target);
  EXPECT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_EQ(MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  // The step is a size without a sign. The direction comes from the target, and a step longer than
  // the way ends on it.
  EXPECT_EQ(MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
}

TEST_F(Transforms, SmallHelpersBehaveAsTheGameExpects) {
  EXPECT_FLOAT_EQ(Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude({1, 2, 2}), 9.0f);
  // A zero vector has no direction, so it comes back as zero instead of NaN from a division by its
  // length.
  EXPECT_EQ(Normalized(Vec3(0)), Vec3(0));
  // The factor is clamped to 1, so 1.5 gives 10 and not 15.
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(ToString(Vec3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)");
  // This is the language's own rule: -3.5 becomes -3, where rounding down would give -4.
  EXPECT_EQ(-7 / 2, -3) << "integer division truncates toward zero";
}

TEST_F(Transforms, EveryWriteBumpsTheVersion) {
  GameObject* o = world.CreateObject("O");
  uint64_t v = o->transform().version();
  o->transform().SetLocalPosition({1, 0, 0});
  o->transform().SetLocalRotation(AngleAxis(5, kUp));
  o->transform().SetLocalScale(Vec3(2));
  // The count is exact: each of the three setters raises the version by one, none is missed and
  // none counts twice.
  EXPECT_EQ(o->transform().version(), v + 3);
}

// The world placement is kept between writes; each case reads it first, so a stale copy would show.
TEST_F(Transforms, AKeptWorldPlacementFollowsEveryWriteAboveIt) {
  // One way of changing the tree. The text names the case in a failure message, and the function
  // gets the four objects so that it can change whichever it needs.
  struct Case {
    const char* what;
    std::function<void(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& other)> change;
  };
  // The cases cover writes to the root, the middle and the leaf itself, and the ways to change a
  // parent. A new way of changing a placement belongs in this list too.
  const std::vector<Case> cases = {
      {"root moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().SetPosition({5, 0, 0}); }},
      {"root turned", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().SetLocalRotation(AngleAxis(90, kUp)); }},
      {"middle scaled", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.transform().SetLocalScale(Vec3(3)); }},
      {"leaf moved itself", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform().SetLocalPosition({0, 2, 0}); }},
      {"middle moved twice", [](GameObject&, GameObject& m, GameObject&, GameObject&) {
         // Nothing reads the placement between these two writes. The second must still count
         // although the kept copy is already out of date after the first.
         m.transform().SetLocalPosition({0, 0, 1});
         m.transform().SetLocalPosition({0, 0, 2});
       }},
      {"middle reparented, local kept", [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o, false); }},
      {"middle reparented, world kept", [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o, true); }},
      {"middle made a root", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so a change made by one cannot affect the next.
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* middle = w.CreateObject("Middle", root);
    GameObject* leaf = w.CreateObject("Leaf", middle);
    GameObject* other = w.CreateObject("Other");
    root->transform().SetPosition({1, 2, 3});
    middle->transform().SetLocalPosition({0, 1, 0});
    middle->transform().SetLocalRotation(AngleAxis(30, kRight));
    leaf->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetPosition({-4, 0, 7});
    other->transform().SetLocalScale(Vec3(2));
    (void)leaf->transform().position();  // the kept copy is taken here
    // Before the change the leaf stands at (2, 3, 3). For "root moved", for example, it must then
    // read (5, 0, 0) + (0, 1, 0) + (1, 0, 0) = (6, 1, 0).
    c.change(*root, *middle, *leaf, *other);
    // What the placement must be, composed by hand from the locals.
    auto expected = [](const GameObject* o) {
      // The chain is collected from the leaf up but used from the root down, because each level
      // needs the finished placement of its parent.
      std::vector<const GameObject*> chain;
      for (; o; o = o->parent()) chain.push_back(o);
      Vec3 p{0}, s{1};
      Quat q{1, 0, 0, 0};
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        // The position has to be updated before the rotation and scale, since a local position is
        // expressed in the parent's frame and not in the object's own.
        p = p + q * (s * t.localPosition());
        q = glm::normalize(q * t.localRotation());
        s = s * t.localScale();
      }
      return std::make_tuple(p, q, s);
    };
    auto [p, q, s] = expected(leaf);
    EXPECT_LT(Distance(leaf->transform().position(), p), 1e-4f) << c.what;
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_GT(std::abs(glm::dot(leaf->transform().rotation(), q)), 0.9999f) << c.what;
    EXPECT_LT(Distance(leaf->transform().lossyScale(), s), 1e-4f) << c.what;
  }
}

TEST_F(Transforms, AnInstantiatedCopyStandsWhereItsOriginalDoesUnderItsNewParent) {
  GameObject* original = world.CreateObject("Original");
  world.CreateObject("Child", original)->transform().SetLocalPosition({0, 1, 0});
  original->transform().SetPosition({3, 0, 0});
  GameObject* holder = world.CreateObject("Holder");
  holder->transform().SetPosition({0, 0, 10});
  (void)original->FirstChild()->transform().position();
  // The copy keeps the original's local values below the holder: (0, 0, 10) + (3, 0, 0) + (0, 1,
  // 0) = (3, 1, 10). The original's placement was read just before, so a copy that took over the
  // kept value would still answer (3, 1, 0).
  GameObject* copy = world.Instantiate(*original, holder);
  EXPECT_LT(Distance(copy->FirstChild()->transform().position(), Vec3(3, 1, 10)), 1e-4f);
  // Moving the holder afterwards shows that the copied child also follows writes above it, two
  // levels up.
  holder->transform().SetPosition({0, 0, -10});
  EXPECT_LT(Distance(copy->FirstChild()->transform().position(), Vec3(3, 1, -10)), 1e-4f);
}

}  // namespace
}  // namespace coretest
