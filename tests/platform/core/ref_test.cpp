// Ref<T>: a weak reference that reads as absent once its target is destroyed.

#include "tests/platform/core/CoreTestSupport.h"

namespace coretest {
namespace {

using Refs = CoreTest;

// Holds references to others, as game components do, statics included.
class Holder : public Component {
 public:
  // The static outlives the world of a single test, so the tests that add a Holder reset it before
  // they end.
  static inline Ref<Holder> instance;
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  void Awake() override { instance = Ref<Holder>(this); }
};
PLATFORM_REGISTER_COMPONENT(Holder);

TEST_F(Refs, AnEmptyRefReadsAbsent) {
  Ref<GameObject> none;
  Ref<Component> null(nullptr);
  EXPECT_FALSE(none);
  EXPECT_FALSE(null);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(none == nullptr);
}

TEST_F(Refs, ARefReadsItsTargetWhileItLives) {
  GameObject* o = world.CreateObject("O");
  Recorder* r = AddRecorder(*o, "R");
  Ref<GameObject> ro(o);
  Ref<Recorder> rr(r);
  // A Ref to a derived type converts to a Ref to its base and still leads to the same object.
  Ref<Component> asBase(rr);
  EXPECT_EQ(ro.get(), o);
  EXPECT_EQ(rr->label, "R");
  EXPECT_EQ(asBase.get(), r);
  EXPECT_TRUE(ro == o);
  EXPECT_TRUE(Ref<GameObject>(o) == ro);
}

TEST_F(Refs, RefsToAnObjectItsComponentsAndItsChildrenGoAbsentWhenItIsDestroyed) {
  GameObject* o = world.CreateObject("O");
  GameObject* kid = world.CreateObject("Kid", o);
  Ref<GameObject> ro(o), rk(kid);
  Ref<Recorder> rc(AddRecorder(*kid, "K"));
  world.Destroy(o);
  EXPECT_TRUE(ro && rk && rc) << "deferred: present until the end of the frame";
  // Only O was passed to Destroy; the child and the child's component go with it, so all three
  // refs turn absent in this step.
  world.Step(0.1f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rk);
  EXPECT_FALSE(rc);
  // An absent Ref yields null here instead of the old address, so callers must test it before they
  // use a member.
  EXPECT_EQ(rc.operator->(), nullptr);
}

TEST_F(Refs, DestroyImmediateMakesRefsAbsentAtOnce) {
  GameObject* o = world.CreateObject("O");
  Ref<Recorder> rc(AddRecorder(*o, "R"));
  // Only the component is destroyed; its object stays, which is why o can still be asked for it
  // below.
  world.DestroyImmediate(rc.get());
  EXPECT_FALSE(rc);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(Refs, AStaticInstanceReadsAbsentOnceItsComponentIsGone) {
  GameObject* o = world.CreateObject("Manager");
  o->AddComponent<Holder>();
  ASSERT_TRUE(Holder::instance);
  world.DestroySceneObjects();
  EXPECT_FALSE(Holder::instance);
  Holder::instance.Reset();
}

TEST_F(Refs, ACrossComponentReferenceReadsAbsentWhenTheOtherSideGoes) {
  Holder* h = world.CreateObject("H")->AddComponent<Holder>();
  GameObject* other = world.CreateObject("Other");
  h->target = other;
  h->recorder = AddRecorder(*other, "R");
  world.Destroy(other);
  world.Step(0.1f);
  EXPECT_FALSE(h->target);
  EXPECT_FALSE(h->recorder);
  h->target.Reset();
  EXPECT_FALSE(h->target);
  // This Holder is still alive, so without the reset the static would still refer to it when the
  // fixture takes its world down.
  Holder::instance.Reset();
}

TEST_F(Refs, RefsReadAbsentAfterTheWorldIsGone) {
  // Declared outside the block so that it outlives the world; reading it afterwards must not
  // depend on memory the world owned.
  Ref<GameObject> ro;
  {
    World local;
    ro = Ref<GameObject>(local.CreateObject("O"));
    EXPECT_TRUE(ro);
  }
  EXPECT_FALSE(ro);
}

}  // namespace
}  // namespace coretest
