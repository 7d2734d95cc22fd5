// The world's lifecycle rules (ARCHITECTURE.md, "The frame" and "Platform rules"): creation, enable,
// first frame, per frame, disable and destroy, in hierarchy order, under deactivation and destroy.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the stages of one frame: its own per-frame callbacks, a delayed call, a routine, a tween.
class FrameProbe : public Component {
 public:
  // All three waits are set up in the first frame, so they are measured from there. The tween
  // lasts 10 s and so is still running in every frame the test looks at.
  void Start() override {
    Invoke("Delayed", 0.05f);
    StartRoutine(Waiting());
    TweenFloat(world(), *this, [this] { return value; }, [this](float v) {
      value = v;
      Note("tween");
    }, 1.0f, 10.0f);
  }
  void FixedUpdate() override { Note("fixed"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void Delayed() { Note("delayed"); }
  // The routine notes twice: once when its 0.05 s are over, among the frame's other work, and once
  // at the very end of that same frame.
  Routine Waiting() {
    co_await WaitSeconds{0.05f};
    Note("routine");
    co_await WaitEndOfFrame{};
    Note("end-of-frame");
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  float value = 0;
  // Invoke names its method by a string, and this registration ties "Delayed" to the method.
  static void Register(TypeBuilder<FrameProbe>& t) { t.Op<&FrameProbe::Delayed>("Delayed"); }
};
PLATFORM_REGISTER_COMPONENT(FrameProbe);

using Lifecycle = CoreTest;

TEST_F(Lifecycle, ConstructionRunsAwakeThenEnablePerComponentInHierarchyOrder) {
  {
    // The construction is open as long as this variable lives. The inner braces close it, and the
    // callbacks held back run at that point.
    World::Construction build(world);
    GameObject* root = world.CreateObject("Root");
    GameObject* second = world.CreateObject("Second");
    GameObject* child = world.CreateObject("Child", root);
    // Added out of hierarchy order on purpose.
    AddRecorder(*child, "C1");
    AddRecorder(*second, "S1");
    AddRecorder(*root, "R1");
    AddRecorder(*root, "R2");
    EXPECT_THAT(Trace(), IsEmpty()) << "nothing runs while the construction is open";
  }
  // The order is depth first: Root, its Child, then Second, although Second was created before
  // Child. Each component gets its OnEnable directly after its Awake, before the next component
  // awakes.
  EXPECT_THAT(Trace(), ElementsAre("R1.Awake", "R1.OnEnable", "R2.Awake", "R2.OnEnable", "C1.Awake",
                                   "C1.OnEnable", "S1.Awake", "S1.OnEnable"));
}

// Here the roots exist before the construction opens. B is added first, but A sits under the first
// root and so awakes first.
TEST_F(Lifecycle, ConstructionOrdersByHierarchyNotByCreation) {
  GameObject* first = world.CreateObject("First");
  GameObject* second = world.CreateObject("Second");
  {
    World::Construction build(world);
    // Built under the second root first, then under the first.
    AddRecorder(*world.CreateObject("UnderSecond", second), "B");
    AddRecorder(*world.CreateObject("UnderFirst", first), "A");
  }
  EXPECT_THAT(Of("Awake"), ElementsAre("A", "B"));
}

TEST_F(Lifecycle, EveryAwakeAndEnableRunsBeforeAnyStartAndStartsBeforeAnyUpdate) {
  {
    World::Construction build(world);
    GameObject* a = world.CreateObject("A");
    // Only A notes its fixed steps, which keeps the trace short; B and C are not set to do so.
    AddRecorder(*a, "A")->noteFixed = true;
    AddRecorder(*world.CreateObject("B", a), "B");
    AddRecorder(*world.CreateObject("C"), "C");
  }
  // The frame runs in passes over the objects: all Starts, then focus, fixed step, Update and
  // LateUpdate. A Start may therefore count on the Awake of the others in the construction, and an
  // Update on their Start.
  world.Step(0.02f);  // one fixed step
  EXPECT_THAT(Trace(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                   "A.Start", "B.Start", "C.Start", "A.Focus(true)", "B.Focus(true)",
                                   "C.Focus(true)", "A.FixedUpdate", "A.Update", "B.Update",
                                   "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
}

TEST_F(Lifecycle, StartsRunInEnableOrderOutsideAConstruction) {
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  // Enabled B first, then A: the first-frame callbacks follow that order.
  AddRecorder(*b, "B");
  AddRecorder(*a, "A");
  world.Step(0.1f);
  // Starts are taken in the order the components were enabled, while the per-frame calls below
  // follow the tree. Code must not expect the two orders to agree.
  EXPECT_THAT(Of("Start"), ElementsAre("B", "A"));
  EXPECT_THAT(Of("Update"), ElementsAre("A", "B")) << "per-frame callbacks go in hierarchy order";
}

TEST_F(Lifecycle, AComponentAddedOutsideAConstructionAwakesAndEnablesAtOnce) {
  GameObject* o = world.CreateObject("O");
  Recorder* r = o->AddComponent<Recorder>();
  // Both callbacks run inside AddComponent, before the caller holds the pointer, so the label
  // still shows as "?". Fields that Awake needs can be set in time by adding the component inside
  // a construction.
  EXPECT_THAT(Trace(), ElementsAre("?.Awake", "?.OnEnable"));
  EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Recorder* host = MakeRecorded(world, "Host");
  host->onUpdate = [](Recorder& self) {
    // The guard makes the host create the newcomer only once. The count is already 1 during the
    // first Update.
    if (self.updates == 1) AddRecorder(*self.world().CreateObject("Late"), "Late");
  };
  world.Step(0.1f);
  // In the frame of its creation the newcomer gets no LateUpdate either; it joins the next frame
  // with its Start first.
  EXPECT_FALSE(Saw("Late.Start"));
  EXPECT_FALSE(Saw("Late.Update"));
  EXPECT_FALSE(Saw("Late.LateUpdate"));
  Trace().clear();
  world.Step(0.1f);
  EXPECT_THAT(Of("Start"), ElementsAre("Late"));
  EXPECT_THAT(Of("Update"), ElementsAre("Host", "Late"));
}

// Unlike a component added in Update, one added in a Start is still picked up by the running Start
// pass and gets its Update in the same frame.
TEST_F(Lifecycle, AStartThatAddsAComponentStartsItInTheSamePass) {
  Recorder* host = MakeRecorded(world, "Host");
  host->onStart = [](Recorder& self) {
    // This construction closes at the end of the callback, so Spawned awakes and is enabled while
    // Host's Start is still running.
    World::Construction build(self.world());
    AddRecorder(*self.world().CreateObject("Spawned"), "Spawned");
  };
  world.Step(0.1f);
  EXPECT_THAT(Of("Start"), ElementsAre("Host", "Spawned"));
  EXPECT_THAT(Of("Update"), ElementsAre("Host", "Spawned"));
}

TEST_F(Lifecycle, ADisabledComponentGetsNoStartNorPerFrameCallbacksUntilEnabled) {
  Recorder* r = nullptr;
  {
    World::Construction build(world);
    r = AddRecorder(*world.CreateObject("O"), "O");
    // Switched off before the construction closes, the component still awakes, because its object
    // is active, but it gets no OnEnable.
    r->SetEnabled(false);
  }
  EXPECT_THAT(Trace(), ElementsAre("O.Awake"));
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("O.Awake"));
  // Enabling calls OnEnable at once, while the Start waits for the next frame and comes before the
  // first Update.
  r->SetEnabled(true);
  EXPECT_THAT(Trace(), ElementsAre("O.Awake", "O.OnEnable"));
  world.Step(0.1f);
  EXPECT_EQ(CountOf("O.Start"), 1);
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(false);
  EXPECT_EQ(CountOf("O.OnDisable"), 1);
  Frames(2);
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(r->lates, 1);
}

TEST_F(Lifecycle, StartRunsOnceEvenWhenEnabledAgain) {
  Recorder* r = MakeRecorded(world, "O");
  world.Step(0.1f);
  r->SetEnabled(false);
  r->SetEnabled(true);
  r->gameObject().SetActive(false);
  r->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(CountOf("O.Awake"), 1);
  EXPECT_EQ(CountOf("O.Start"), 1);
  // The three OnEnable calls come from the creation, from SetEnabled and from SetActive. Awake and
  // Start stay at one, so work that must be repeated on each enable belongs in OnEnable.
  EXPECT_EQ(CountOf("O.OnEnable"), 3);
  EXPECT_EQ(CountOf("O.OnDisable"), 2);
}

// On an inactive object even Awake waits, unlike for a disabled component on an active object. The
// first activation then makes up for it, parent before child.
TEST_F(Lifecycle, ComponentsOfAnInactiveObjectAwakeWhenItFirstBecomesActive) {
  GameObject* o = nullptr;
  {
    World::Construction build(world);
    o = world.CreateObject("O");
    o->SetActive(false);
    AddRecorder(*o, "O");
    AddRecorder(*world.CreateObject("Kid", o), "Kid");
  }
  Frames(2);
  EXPECT_THAT(Trace(), IsEmpty());
  o->SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("O.Awake", "O.OnEnable", "Kid.Awake", "Kid.OnEnable"));
  world.Step(0.1f);
  EXPECT_THAT(Of("Start"), ElementsAre("O", "Kid"));
}

TEST_F(Lifecycle, DeactivatingDisablesTheObjectAndItsChildrenAndStopsTheirCallbacks) {
  Recorder* parent = MakeRecorded(world, "P");
  Recorder* child = MakeRecorded(world, "C", &parent->gameObject());
  world.Step(0.1f);
  Trace().clear();
  parent->gameObject().SetActive(false);
  // Components are disabled from the parent down. The child's own flag stays on, which is why
  // switching the parent back on is enough to enable both again.
  EXPECT_THAT(Trace(), ElementsAre("P.OnDisable", "C.OnDisable"));
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  EXPECT_TRUE(child->gameObject().activeSelf());
  Frames(2);
  EXPECT_EQ(parent->updates, 1);
  EXPECT_EQ(child->updates, 1);
  Trace().clear();
  parent->gameObject().SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("P.OnEnable", "C.OnEnable"));
}

// First switches the object off in its own Awake, so its OnEnable and the Awake of Second are held
// back. On activation First goes on with OnEnable, without a second Awake.
TEST_F(Lifecycle, AnAwakeThatSwitchesItsObjectOffHoldsBackTheRestUntilItIsOnAgain) {
  GameObject* o = nullptr;
  {
    World::Construction build(world);
    o = world.CreateObject("O");
    Recorder* first = AddRecorder(*o, "First");
    // The handler can be set here because no Awake runs before the construction closes.
    first->onAwake = [](Recorder& self) { self.gameObject().SetActive(false); };
    AddRecorder(*o, "Second");
  }
  EXPECT_THAT(Trace(), ElementsAre("First.Awake"));
  o->SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable"));
}

// An open construction also holds back components added to an object that existed before it, and
// they take their place in hierarchy order with the new ones.
TEST_F(Lifecycle, AComponentAddedToALiveObjectDuringAConstructionAwakesWhenItCloses) {
  GameObject* existing = world.CreateObject("Existing");
  {
    World::Construction build(world);
    AddRecorder(*existing, "Added");
    AddRecorder(*world.CreateObject("New"), "New");
  }
  EXPECT_THAT(Trace(), ElementsAre("Added.Awake", "Added.OnEnable", "New.Awake", "New.OnEnable"));
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("Added", "New"));
}

// The recorder sits on an inactive object and has not awoken yet. The activation inside the
// construction takes effect on it when the block closes.
TEST_F(Lifecycle, SwitchingAnObjectOnDuringAConstructionAwakesItWhenItCloses) {
  GameObject* o = world.CreateObject("Off");
  o->SetActive(false);
  AddRecorder(*o, "Off");
  {
    World::Construction build(world);
    o->SetActive(true);
  }
  EXPECT_THAT(Trace(), ElementsAre("Off.Awake", "Off.OnEnable"));
  world.Step(0.1f);
  EXPECT_EQ(CountOf("Off.Update"), 1);
}

// A construction holds back awakening but not switching off: a component that already runs gets
// its OnDisable inside the block.
TEST_F(Lifecycle, DisablingALiveComponentDuringAConstructionDisablesItAtOnce) {
  Recorder* r = MakeRecorded(world, "O");
  world.Step(0.1f);
  {
    World::Construction build(world);
    r->SetEnabled(false);
    EXPECT_TRUE(Saw("O.OnDisable"));
  }
  Frames(2);
  EXPECT_EQ(r->updates, 1);
  {
    World::Construction build(world);
    r->SetEnabled(true);
  }
  // The first OnEnable came from the creation, the second from the block above. The component has
  // already started, so it goes straight back to its updates.
  EXPECT_EQ(CountOf("O.OnEnable"), 2);
  world.Step(0.1f);
  EXPECT_EQ(r->updates, 2);
}

TEST_F(Lifecycle, OneFrameRunsItsStagesInTheDocumentedOrder) {
  GameObject* o = world.CreateObject("Probe");
  o->AddComponent<FrameProbe>();
  world.Step(0.05f);  // Start schedules both for 0.1 s
  Trace().clear();
  // With a fixed step of 0.02 s the first frame of 0.05 s runs two steps and leaves 0.01 s over.
  // That and this frame's 0.05 s make 0.06 s, hence three steps.
  world.Step(0.05f);  // three fixed steps, then everything else once
  EXPECT_THAT(Trace(), ElementsAre("fixed", "fixed", "fixed", "update", "delayed", "routine", "tween", "late",
                                   "end-of-frame"));
  Trace().clear();
  world.Destroy(o);
  // The delayed call and the routine are already finished, so only the tween remains. It still
  // runs because the object exists until the end of the frame.
  world.Step(0.02f);
  EXPECT_THAT(Trace(), ElementsAre("tween", "disable", "destroy"))
      << "an object marked for destruction gets no per-frame callbacks; it goes at the end of the frame";
}

// Destroy only marks the object. The rest of the frame passes it by, and at the end its whole
// subtree is first disabled and then destroyed.
TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndSilencesTheObjectMeanwhile) {
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  {
    World::Construction build(world);
    GameObject* o = world.CreateObject("O");
    a = AddRecorder(*o, "A");
    b = AddRecorder(*o, "B");
    AddRecorder(*world.CreateObject("Kid", o), "Kid");
  }
  world.Step(0.1f);
  Trace().clear();
  // The reference must turn empty once the object is gone, which a plain pointer would not show.
  Ref<GameObject> ref(&a->gameObject());
  a->onUpdate = [](Recorder& self) {
    self.world().Destroy(&self.gameObject());
    EXPECT_TRUE(self.IsAlive()) << "still there until the end of the frame";
    EXPECT_TRUE(self.gameObject().IsDestroyPending());
  };
  world.Step(0.1f);
  // B and Kid have no Update here: the mark set during A's Update silences the rest of the subtree
  // at once, and A gets no LateUpdate. All OnDisable calls come before the first OnDestroy.
  EXPECT_THAT(Trace(), ElementsAre("A.Update", "A.OnDisable", "B.OnDisable", "Kid.OnDisable", "A.OnDestroy",
                                   "B.OnDestroy", "Kid.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Find("O"), nullptr);
  EXPECT_TRUE(world.SceneRoots().empty());
  (void)b;
}

TEST_F(Lifecycle, ADestroyAskedForByAnOnDestroyHappensInTheSameFrame) {
  Recorder* first = MakeRecorded(world, "First");
  Recorder* second = MakeRecorded(world, "Second");
  world.Step(0.1f);
  Ref<GameObject> secondRef(&second->gameObject());
  // This request arrives while the end-of-frame destruction is already running, so that work must
  // go on until no request is left instead of using a list fixed beforehand.
  first->onDestroy = [second](Recorder& self) { self.world().Destroy(&second->gameObject()); };
  world.Destroy(&first->gameObject());
  world.Step(0.1f);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(Saw("Second.OnDestroy"));
}

// Lookup and lifetime part ways here: Find ignores the object as soon as it is marked, but a
// reference to it stays valid until the frame ends.
TEST_F(Lifecycle, AnObjectMarkedForDestructionIsNotFoundByName) {
  GameObject* o = world.CreateObject("Doomed");
  Ref<GameObject> ref(o);
  world.Destroy(o);
  EXPECT_EQ(world.Find("Doomed"), nullptr);
  EXPECT_TRUE(ref);
  world.Step(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  Recorder* r = MakeRecorded(world, "O");
  world.Destroy(&r->gameObject());
  world.Step(0.1f);
  // There is no Start, yet OnDisable and OnDestroy still run, so whatever Awake and OnEnable set
  // up is given its counterpart.
  EXPECT_THAT(Trace(), ElementsAre("O.Awake", "O.OnEnable", "O.OnDisable", "O.OnDestroy"));
}

TEST_F(Lifecycle, DestroyImmediateRunsTheCallbacksAndRemovesTheObjectAtOnce) {
  Recorder* parent = MakeRecorded(world, "P");
  Recorder* child = MakeRecorded(world, "C", &parent->gameObject());
  world.Step(0.1f);
  Trace().clear();
  Ref<Component> childRef(child);
  // The callbacks run inside this call and the object is gone when it returns. The pointer child
  // must not be used afterwards; only the reference may still be asked.
  world.DestroyImmediate(&child->gameObject());
  EXPECT_THAT(Trace(), ElementsAre("C.OnDisable", "C.OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(parent->gameObject().ChildCount(), 0u);
  world.Step(0.1f);
  EXPECT_EQ(parent->updates, 2);
}

// The tree shrinks while it is being walked. A walk that merely counted positions would step over
// C once B disappears.
TEST_F(Lifecycle, DestroyImmediateOfASiblingDuringUpdateSkipsNoOtherObject) {
  Recorder* a = MakeRecorded(world, "A");
  Recorder* b = MakeRecorded(world, "B");
  MakeRecorded(world, "C");
  MakeRecorded(world, "D");
  world.Step(0.1f);
  Trace().clear();
  a->onUpdate = [b](Recorder& self) { self.world().DestroyImmediate(&b->gameObject()); };
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("A", "C", "D"));
  EXPECT_THAT(Of("LateUpdate"), ElementsAre("A", "C", "D"));
  Trace().clear();
  // An object that removes itself at once does not make its next sibling miss the frame either.
  a->onUpdate = [](Recorder& self) { self.world().DestroyImmediate(&self.gameObject()); };
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("A", "C", "D"));
}

TEST_F(Lifecycle, ReparentingDuringUpdateNeitherSkipsNorRepeatsAnyone) {
  Recorder* a = MakeRecorded(world, "A");
  MakeRecorded(world, "B");
  Recorder* c = MakeRecorded(world, "C");
  world.Step(0.1f);
  Trace().clear();
  // A moves under the last root: the walk meets it again there, and must not call it twice.
  a->onUpdate = [c](Recorder& self) { self.gameObject().SetParent(&c->gameObject()); };
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("A", "B", "C"));
  // The move changes nothing for the Update pass, where A has had its turn. LateUpdate follows the
  // new tree, in which A hangs below C.
  EXPECT_THAT(Of("LateUpdate"), ElementsAre("B", "C", "A"));
}

// Each change here must leave the per-frame calls matching the tree: moves between parents,
// removals and additions, with frames in between to show a missed or doubled call.
TEST_F(Lifecycle, PerFrameCallbacksFollowComponentsAsTheyMoveAndGo) {
  GameObject* left = world.CreateObject("Left");
  GameObject* right = world.CreateObject("Right");
  GameObject* deep = world.CreateObject("Deep", world.CreateObject("Mid", left));
  Recorder* mover = AddRecorder(*deep, "Mover");
  Ref<Recorder> stay(AddRecorder(*world.CreateObject("Stay", right), "Stay"));
  world.Step(0.1f);
  EXPECT_EQ(mover->updates, 1);
  deep->SetParent(right);
  world.Step(0.1f);
  EXPECT_EQ(mover->updates, 2);
  // Two moves without a frame between them, first to a root and then back under Mid. The component
  // must still be called exactly once in the next frame.
  deep->SetParent(nullptr);
  deep->SetParent(left->FirstChild());
  world.Step(0.1f);
  EXPECT_EQ(mover->updates, 3);
  // Only the component goes; its object Deep stays in the tree and simply has nothing left to
  // call.
  world.DestroyImmediate(mover);
  AddRecorder(*left, "Added");
  // Deep has left Right by now, so the first child is Stay.
  world.DestroyImmediate(right->FirstChild());
  Recorder* again = AddRecorder(*world.CreateObject("Again", right), "Again");
  Trace().clear();
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("Added", "Again"));
  EXPECT_FALSE(stay);
  EXPECT_EQ(again->updates, 1);
}

// A callback deep in the tree that changes the hierarchy: the pass goes on from where it was, as a
// walk of the tree would, calling no one twice and no one it had already passed.
TEST_F(Lifecycle, AHierarchyChangeDeepInThePassGoesOnFromWhereItWas) {
  // One change made from inside S1's Update. The function gets the world and the object S, and the
  // list gives the Update calls expected in that frame, in order.
  struct Case {
    const char* name;
    std::function<void(World&, GameObject& s)> change;
    std::vector<std::string> updates;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](World&, GameObject&) {}, {"P", "Q", "S1", "S2", "T", "U"}},
      {"a new root", [](World& w, GameObject&) { w.CreateObject("New"); }, {"P", "Q", "S1", "S2", "T", "U"}},
      {"a later object switched back on", [](World& w, GameObject&) { w.FindByPath("W")->SetActive(true); },
       {"P", "Q", "S1", "S2", "T", "U", "W"}},
      {"an earlier object switched back on", [](World& w, GameObject&) { w.FindByPath("V")->SetActive(true); },
       {"P", "Q", "S1", "S2", "T", "U"}},
      {"a later sibling of the parent destroyed at once",
       [](World& w, GameObject&) { w.DestroyImmediate(w.FindByPath("P/T")); }, {"P", "Q", "S1", "S2", "U"}},
      {"its own object moved to a later root", [](World& w, GameObject& s) { s.SetParent(w.FindByPath("U")); },
       {"P", "Q", "S1", "S2", "T", "U"}},
      {"its own object moved to an earlier root", [](World& w, GameObject& s) { s.SetParent(w.FindByPath("P")); },
       {"P", "Q", "S1", "S2", "T", "U"}},
      {"its parent switched off", [](World& w, GameObject&) { w.FindByPath("P/Q")->SetActive(false); },
       {"P", "Q", "S1", "T", "U"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // The tree is V, then P with Q and T below it and S below Q, then U and W. S carries the two
    // components S1 and S2, so the change happens between two components of one object.
    Recorder* v = MakeRecorded(w, "V");
    Recorder* p = MakeRecorded(w, "P");
    Recorder* q = MakeRecorded(w, "Q", &p->gameObject());
    Recorder* s1 = MakeRecorded(w, "S", &q->gameObject());
    // Only the label changes. The object keeps the name S, which the paths are built from.
    s1->label = "S1";
    AddRecorder(s1->gameObject(), "S2");
    MakeRecorded(w, "T", &p->gameObject());
    MakeRecorded(w, "U");
    Recorder* late = MakeRecorded(w, "W");
    // All recorders start in this frame while they are active. Without it, W would still owe its
    // Start when it is switched back on, and could not join the Update pass already running.
    w.Step(0.1f);
    v->gameObject().SetActive(false);
    late->gameObject().SetActive(false);
    w.Step(0.1f);
    Trace().clear();
    s1->onUpdate = [&c, &w](Recorder& self) { c.change(w, self.gameObject()); };
    w.Step(0.1f);
    // W lies after S1 and is still reached, while V lies before it and waits for the next frame.
    // When S itself moves, S2 still follows S1 directly; when Q goes off, S2 is dropped and the
    // pass goes on with T.
    EXPECT_THAT(Of("Update"), ::testing::ElementsAreArray(c.updates));
  }
}

TEST_F(Lifecycle, DestroyImmediateOfAComponentDuringUpdateSkipsNoOtherComponent) {
  GameObject* o = world.CreateObject("O");
  Recorder* a = AddRecorder(*o, "A");
  AddRecorder(*o, "B");
  AddRecorder(*o, "C");
  world.Step(0.1f);
  Trace().clear();
  // The component removes itself in the middle of its own Update. B moves up to its place in the
  // list, and the pass must still call it.
  a->onUpdate = [](Recorder& self) { self.world().DestroyImmediate(&self); };
  world.Step(0.1f);
  EXPECT_THAT(Of("Update"), ElementsAre("A", "B", "C"));
  EXPECT_EQ(o->components().size(), 2u);
}

TEST_F(Lifecycle, DestroyOfAComponentIsDeferredAndLeavesTheObject) {
  GameObject* o = world.CreateObject("O");
  Recorder* a = AddRecorder(*o, "A");
  Recorder* b = AddRecorder(*o, "B");
  world.Step(0.1f);
  Trace().clear();
  Ref<Component> ref(a);
  world.Destroy(a);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(a->IsDestroyPending());
  world.Step(0.1f);
  // The marked component is silent from the request on, while B on the same object keeps running.
  // The object itself is not marked.
  EXPECT_THAT(Of("Update"), ElementsAre("B"));
  EXPECT_TRUE(Saw("A.OnDisable"));
  EXPECT_TRUE(Saw("A.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), b);
}

// A contact goes to each enabled component of the object, in the order they were added, so Off
// receives none of the three calls.
TEST_F(Lifecycle, ContactsReachOnlyEnabledComponentsOfLiveActiveObjects) {
  GameObject* o = world.CreateObject("O");
  Recorder* on = AddRecorder(*o, "On");
  Recorder* off = AddRecorder(*o, "Off");
  world.Step(0.1f);
  off->SetEnabled(false);
  Trace().clear();
  Contact contact;
  world.SendContact(*o, World::ContactEvent::TriggerEnter, contact);
  world.SendContact(*o, World::ContactEvent::CollisionEnter, contact);
  world.SendPress(*o);
  EXPECT_THAT(Trace(), ElementsAre("On.OnTriggerEnter", "On.OnCollisionEnter", "On.OnMouseDown"));
  Trace().clear();
  // The object still exists until the end of a frame, and no frame is run here. The mark alone
  // must stop contacts and presses.
  world.Destroy(o);
  world.SendContact(*o, World::ContactEvent::TriggerStay, contact);
  world.SendPress(*o);
  EXPECT_THAT(Trace(), IsEmpty()) << "marked for destruction";
  (void)on;
}

// A handler inherited from a base class counts as the type's own, and one added later is reached.
class TriggerBase : public Component {
 public:
  void OnTriggerEnter(const Contact&) override { Note("Base.OnTriggerEnter"); }
};
// This type declares no handler itself. Looking only at what a type overrides directly would miss
// the one it inherits.
class FromTheBase : public TriggerBase {};
PLATFORM_REGISTER_COMPONENT(FromTheBase);

TEST_F(Lifecycle, ContactsReachHandlersInheritedOrAddedLater) {
  GameObject* o = world.CreateObject("O");
  o->AddComponent<FromTheBase>();
  world.Step(0.1f);
  Trace().clear();
  world.SendContact(*o, World::ContactEvent::TriggerEnter, Contact{});
  // No component on the object handles TriggerStay yet, so this one leaves no trace.
  world.SendContact(*o, World::ContactEvent::TriggerStay, Contact{});
  EXPECT_THAT(Trace(), ElementsAre("Base.OnTriggerEnter"));
  // Contacts have already been sent to this object. Whatever the world remembers about its
  // handlers has to be renewed when a component is added, or Later would miss its contacts.
  AddRecorder(*o, "Later");
  world.Step(0.1f);
  Trace().clear();
  world.SendContact(*o, World::ContactEvent::TriggerStay, Contact{});
  EXPECT_THAT(Trace(), ElementsAre("Later.OnTriggerStay"));
}

TEST_F(Lifecycle, ContactsStopWhenACallbackSwitchesTheObjectOff) {
  GameObject* o = world.CreateObject("O");
  Recorder* first = AddRecorder(*o, "First");
  AddRecorder(*o, "Second");
  world.Step(0.1f);
  Trace().clear();
  // First switches the object off while the contact is being passed round, so the state has to be
  // checked again before each further component and not just once at the beginning.
  first->onContact = [](Recorder& self, const Contact&) { self.gameObject().SetActive(false); };
  world.SendContact(*o, World::ContactEvent::TriggerExit, Contact{});
  EXPECT_EQ(CountOf("Second.OnTriggerExit"), 0);
}

TEST_F(Lifecycle, KeptObjectsSurviveDestroyingTheSceneObjects) {
  Recorder* kept = MakeRecorded(world, "Kept");
  Recorder* keptChild = MakeRecorded(world, "KeptChild", &kept->gameObject());
  Recorder* scene = MakeRecorded(world, "Scene");
  // Keeping applies to whole trees: asked for a child, it moves the root above it from the scene
  // roots to the kept ones.
  world.KeepAcrossLoads(&keptChild->gameObject());  // keeps the whole root
  EXPECT_TRUE(kept->gameObject().IsKept());
  Ref<Component> sceneRef(scene);
  // The scene objects are gone when this call returns, without waiting for the end of a frame.
  world.DestroySceneObjects();
  EXPECT_FALSE(sceneRef);
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_EQ(world.KeptRoots().size(), 1u);
  EXPECT_TRUE(world.SceneRoots().empty());
  world.Step(0.1f);
  EXPECT_EQ(keptChild->updates, 1);
}

TEST_F(Lifecycle, AKeptObjectsChildUnparentedStaysKept) {
  Recorder* kept = MakeRecorded(world, "Kept");
  Recorder* child = MakeRecorded(world, "Child", &kept->gameObject());
  world.KeepAcrossLoads(&kept->gameObject());
  // The child becomes a root of its own among the kept ones. If it fell back to the scene roots,
  // the next call would destroy it.
  child->gameObject().SetParent(nullptr);
  EXPECT_TRUE(child->gameObject().IsKept());
  world.DestroySceneObjects();
  EXPECT_TRUE(child->IsAlive());
}

// Ending a world calls neither OnDisable nor OnDestroy, so nothing that must happen at shutdown
// may depend on them.
TEST_F(Lifecycle, TheWorldTearsDownWithoutCallbacks) {
  {
    World local;
    AddRecorder(*local.CreateObject("O"), "O");
    local.Step(0.1f);
    // The trace is emptied as the last act before the world goes, so anything found after the
    // block could only come from its destructor.
    Trace().clear();
  }
  EXPECT_THAT(Trace(), IsEmpty());
}

}  // namespace
}  // namespace coretest
