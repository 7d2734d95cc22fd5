// Delayed calls of a component's own operations (Invoke and its kin): due order, delay 0, repeats,
// cancelling, deactivation, destruction, time scale.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes each operation in the trace and lets a test plug behaviour into Update or Ping, so
// scheduling, cancelling and destroying can be tried from inside a running call.
class Caller : public Component {
 public:
  std::function<void(Caller&)> onUpdate, onPing;
  int pings = 0, pongs = 0;
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void Ping() {
    // Counting and noting come before the hook, so the hook sees the current call in pings, and a
    // hook that destroys the component leaves nothing to do afterwards.
    ++pings;
    Note("Ping");
    if (onPing) onPing(*this);
  }
  void Pong() {
    ++pongs;
    Note("Pong");
  }
  void A() { Note("A"); }
  void B() { Note("B"); }
  void C() { Note("C"); }
  // Cancels every pending call of its own name, as the game controller's DisableQuest does.
  void DisableQuest() {
    Note("DisableQuest");
    // Runs while its own call is being fired, so the scheduler has to cope with a cancel in the
    // middle of its pass.
    CancelInvoke("DisableQuest");
  }
  // Not registered: the type-safe form still works.
  void Unlisted() { Note("Unlisted"); }
  void WithArgument(int) {}

  static void Register(TypeBuilder<Caller>& t) {
    t.Op<&Caller::Ping>("Ping").Op<&Caller::Pong>("Pong").Op<&Caller::A>("A").Op<&Caller::B>("B");
    // WithArgument is registered on purpose: refusing it then depends on its parameter and not on
    // an unknown name.
    t.Op<&Caller::C>("C").Op<&Caller::DisableQuest>("DisableQuest").Op<&Caller::WithArgument>("WithArgument");
  }
};
PLATFORM_REGISTER_COMPONENT(Caller);

class DelayedCalls : public CoreTest {
 protected:
  Caller* caller = world.CreateObject("Caller")->AddComponent<Caller>();
};

TEST_F(DelayedCalls, ACallRunsOnceWhenItsDelayIsOver) {
  // 0.25 lies between two frames of 0.1 s, so the test doesn't hang on an exact float comparison.
  caller->Invoke("Ping", 0.25f);
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  Frames(2);  // 0.2 s
  EXPECT_EQ(caller->pings, 0);
  Frames(1);  // 0.3 s
  EXPECT_EQ(caller->pings, 1);
  EXPECT_FALSE(caller->IsInvoking("Ping"));
  Frames(10);
  EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayedCalls, CallsFireInDueOrderWhateverTheOrderTheyWereScheduledIn) {
  caller->Invoke("B", 0.3f);
  caller->Invoke("A", 0.1f);
  caller->Invoke("C", 0.2f);
  caller->Invoke("Pong", 0.2f);  // same due time as C: schedule order
  // Due times are A 0.1, C and Pong 0.2, B 0.3. One long step passes them all, so the order must
  // come from sorting by due time and then by scheduling order, not from the frames.
  world.Step(1.0f);              // all due in one pass
  EXPECT_THAT(Trace(), ElementsAre("A", "C", "Pong", "B"));
}

TEST_F(DelayedCalls, ACallOfDelayZeroScheduledInUpdateRunsInTheNextFrame) {
  // This frame gets the component started before the hook is set, so the next step is the one
  // whose Update schedules.
  world.Step(0.1f);
  caller->onUpdate = [](Caller& self) {
    self.Invoke("Ping", 0);
    // Update must schedule just once, or later frames would add more calls to the count.
    self.onUpdate = nullptr;
  };
  world.Step(0.1f);
  EXPECT_EQ(caller->pings, 0) << "not in the frame that scheduled it";
  world.Step(0.1f);
  EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayedCalls, ACallOfDelayZeroScheduledInsideThePassWaitsForTheNextPass) {
  // An interval of 0 that re-arms itself: once per frame, never re-entrantly.
  caller->onPing = [](Caller& self) { self.Invoke("Ping", 0); };
  // Scheduled outside a frame, so the first step runs it. Each run re-arms for the following pass:
  // one in the first step and three in the next three make 4. Running the new call in the same
  // pass would never end.
  caller->Invoke("Ping", 0);
  world.Step(0.1f);
  EXPECT_EQ(caller->pings, 1);
  Frames(3);
  EXPECT_EQ(caller->pings, 4);
}

TEST_F(DelayedCalls, ACallThatCancelsItsOwnNameCancelsTheOthersPendingOfIt) {
  // The call at 0.1 removes both of the 0.2 ones, so the name is traced once; Pong at 0.3 has
  // another name and survives.
  caller->Invoke("DisableQuest", 0.1f);
  caller->Invoke("DisableQuest", 0.2f);
  caller->Invoke("DisableQuest", 0.2f);
  caller->Invoke("Pong", 0.3f);
  Frames(5);
  EXPECT_THAT(Trace(), ElementsAre("DisableQuest", "Pong"));
}

TEST_F(DelayedCalls, SeveralCallsOfOneNameArePendingTogetherAndCancelTogether) {
  caller->Invoke("Ping", 0.1f);
  caller->Invoke("Ping", 0.2f);
  caller->Invoke("Ping", 0.3f);
  world.Step(0.1f);
  EXPECT_EQ(caller->pings, 1);
  // The first call has fired, but those at 0.2 and 0.3 are still pending under the same name.
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  caller->CancelInvoke("Ping");
  EXPECT_FALSE(caller->IsInvoking("Ping"));
  Frames(5);
  EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayedCalls, SeveralPendingOfOneNameEachFire) {
  caller->Invoke("Ping", 1.0f);
  caller->Invoke("Ping", 1.0f);
  world.Step(0.5f);
  // Calls with the same name and delay aren't merged. Two are due at 1.0 s and this one at 1.5 s,
  // which the ten frames reach, so three pings result.
  caller->Invoke("Ping", 1.0f);
  Frames(10);
  EXPECT_EQ(caller->pings, 3);
}

TEST_F(DelayedCalls, TheRepeatingFormRunsAfterItsDelayThenAtItsRate) {
  caller->InvokeRepeating("Ping", 0.5f, 1.0f);
  std::vector<int> counts;
  for (int i = 0; i < 30; ++i) {
    world.Step(0.1f);
    // Entry i holds the count after i + 1 frames, so counts[4] is the state at 0.5 s and
    // counts[14] the state at 1.5 s.
    counts.push_back(caller->pings);
  }
  // Fires at 0.5, 1.5 and 2.5 s.
  EXPECT_EQ(counts[3], 0);
  EXPECT_EQ(counts[4], 1);
  EXPECT_EQ(counts[13], 1);
  EXPECT_EQ(counts[14], 2);
  EXPECT_EQ(counts[24], 3);
  EXPECT_EQ(counts[29], 3);
  EXPECT_TRUE(caller->IsInvoking("Ping"));
}

TEST_F(DelayedCalls, ARepeatingCallThatCancelsItselfStops) {
  caller->onPing = [](Caller& self) {
    // Cancels from within the second run, at 0.2 s. The repeat must not be re-armed once that run
    // returns, or pings would go on to 10.
    if (self.pings == 2) self.CancelInvoke("Ping");
  };
  caller->InvokeRepeating("Ping", 0.1f, 0.1f);
  Frames(10);
  EXPECT_EQ(caller->pings, 2);
  EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(DelayedCalls, ARepeatingCallOfRateZeroRunsOncePerFrame) {
  // A rate of 0 is always due again, so a pass has to limit it to one run per frame.
  caller->InvokeRepeating("Ping", 0, 0);
  Frames(4);
  EXPECT_EQ(caller->pings, 4);
}

TEST_F(DelayedCalls, CancellingAllOfAComponentLeavesOtherComponentsAlone) {
  Caller* other = world.CreateObject("Other")->AddComponent<Caller>();
  caller->Invoke("Ping", 0.1f);
  caller->InvokeRepeating("Pong", 0.1f, 0.1f);
  // The same name is pending on another component, which shows that a cancel is limited to the
  // component it is called on.
  other->Invoke("Ping", 0.1f);
  EXPECT_TRUE(caller->IsInvoking());
  caller->CancelInvoke();
  EXPECT_FALSE(caller->IsInvoking());
  EXPECT_TRUE(other->IsInvoking("Ping"));
  Frames(3);
  EXPECT_EQ(caller->pings + caller->pongs, 0);
  EXPECT_EQ(other->pings, 1);
}

TEST_F(DelayedCalls, CallsSurviveDeactivationAndDisabling) {
  caller->Invoke("Ping", 0.2f);
  caller->InvokeRepeating("Pong", 0.1f, 0.1f);
  // The delays keep counting on an inactive object: Ping fires at 0.2 s, Pong at 0.1, 0.2 and 0.3
  // s. The later frame with the component disabled brings the fourth Pong.
  caller->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(caller->pings, 1) << "runs on the inactive object";
  EXPECT_EQ(caller->pongs, 3);
  caller->gameObject().SetActive(true);
  caller->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(caller->pongs, 4);
}

TEST_F(DelayedCalls, SchedulingFromAnInactiveObjectWorks) {
  caller->gameObject().SetActive(false);
  caller->Invoke("Ping", 0.1f);
  Frames(1);
  EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayedCalls, CallsDieWithTheirComponent) {
  caller->Invoke("Ping", 0.2f);
  caller->InvokeRepeating("Pong", 0.2f, 0.1f);
  // Both calls are due after the frame that removes the component. The pending count of zero shows
  // that the entries are dropped from the scheduler, not merely skipped when due.
  world.Destroy(caller);
  Frames(3);
  EXPECT_EQ(world.scheduler().PendingCount(), 0u);
  EXPECT_THAT(Trace(), IsEmpty());
}

TEST_F(DelayedCalls, ACallDueInTheFrameOfADeferredDestroyStillRuns) {
  // Destroy is deferred: the component is there, calls included, until the end of the frame.
  caller->Invoke("Ping", 0.1f);
  // Due one frame later than Ping, when the component is gone, so it never runs.
  caller->Invoke("Pong", 0.2f);
  world.Destroy(caller);
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("Ping"));
}

TEST_F(DelayedCalls, CallsDieWithTheirObject) {
  // The call belongs to a child, so destroying the parent has to clear the calls of the whole
  // hierarchy.
  Caller* kid = world.CreateObject("Kid", &caller->gameObject())->AddComponent<Caller>();
  kid->Invoke("Ping", 0.1f);
  world.DestroyImmediate(&caller->gameObject());
  Frames(3);
  EXPECT_EQ(world.scheduler().PendingCount(), 0u);
  EXPECT_THAT(Trace(), IsEmpty());
}

TEST_F(DelayedCalls, AKeptComponentsCallsRunAcrossASceneLoad) {
  Caller* sceneCaller = world.CreateObject("SceneCaller")->AddComponent<Caller>();
  world.KeepAcrossLoads(&caller->gameObject());
  caller->Invoke("Ping", 0.2f);
  // Both calls have the same due time and the scene goes at 0.1 s, before it. CountOf covers both
  // callers, so a count of one proves that the scene's call was lost.
  sceneCaller->Invoke("Ping", 0.2f);
  world.Step(0.1f);
  world.DestroySceneObjects();
  Frames(2);
  EXPECT_EQ(caller->pings, 1);
  EXPECT_EQ(CountOf("Ping"), 1);
}

TEST_F(DelayedCalls, TheTypeSafeFormWorksOnATypeThatNeverRegistered) {
  // The member pointer itself says what to run, so no lookup by name is needed and the missing
  // registration doesn't matter.
  struct Plain : Component {
    int hits = 0;
    void Hit() { ++hits; }
  };
  Plain* p = world.CreateObject("Plain")->AddComponent<Plain>();
  p->Invoke<&Plain::Hit>(0.1f);
  EXPECT_TRUE(p->IsInvoking<&Plain::Hit>());
  Frames(2);
  EXPECT_EQ(p->hits, 1);
  EXPECT_EQ(p->typeInfo().name, "(unregistered)");
}

TEST_F(DelayedCalls, ACallThatDestroysItsOwnComponentEndsItsOtherCalls) {
  caller->onPing = [](Caller& self) { self.world().DestroyImmediate(&self); };
  caller->Invoke("Ping", 0.1f);
  // All three are due in the same pass. The first Ping destroys the component, so the pass must
  // drop the other two even though they are already due.
  caller->Invoke("Pong", 0.1f);
  caller->Invoke("Ping", 0.1f);
  Frames(2);
  EXPECT_THAT(Trace(), ElementsAre("Ping"));
}

TEST_F(DelayedCalls, TimeScaleZeroFreezesThemAndHalfSpeedDoublesTheWait) {
  caller->Invoke("Ping", 0.2f);
  world.SetTimeScale(0);
  // Ten frames at scale 0 add nothing to scaled time; the call waits without being lost.
  Frames(10);
  EXPECT_EQ(caller->pings, 0);
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  // A frame of 0.1 s now counts as 0.05 s: three frames make 0.15 s, short of the 0.2 s delay, and
  // the fourth reaches it.
  world.SetTimeScale(0.5f);
  Frames(3);
  EXPECT_EQ(caller->pings, 0);
  Frames(1);
  EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayedCalls, TheTypeSafeFormSharesNamesWithTheByNameForm) {
  // For a registered operation both forms mean the same pending call, so scheduling by one and
  // checking or cancelling by the other works in either direction.
  caller->Invoke<&Caller::Ping>(0.1f);
  EXPECT_TRUE(caller->IsInvoking("Ping"));
  EXPECT_TRUE(caller->IsInvoking<&Caller::Ping>());
  caller->CancelInvoke("Ping");
  EXPECT_FALSE(caller->IsInvoking<&Caller::Ping>());
  caller->Invoke("Pong", 0.1f);
  caller->CancelInvoke<&Caller::Pong>();
  EXPECT_FALSE(caller->IsInvoking());
  caller->Invoke<&Caller::Unlisted>(0.1f);
  // Runs at 0.1 and 0.3 s, hence twice in three frames. At 0.1 s Unlisted goes first because it
  // was scheduled first.
  caller->InvokeRepeating<&Caller::Pong>(0.1f, 0.2f);
  EXPECT_TRUE(caller->IsInvoking<&Caller::Unlisted>());
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("Unlisted", "Pong", "Pong"));
}

TEST_F(DelayedCalls, AnOperationThatIsMissingOrTakesAnArgumentIsRefusedWithAnError) {
  LogCapture log;
  caller->Invoke("Nope", 0.1f);
  caller->Invoke("WithArgument", 0.1f);
  caller->InvokeRepeating("Nope", 0.1f, 1.0f);
  // A refused call leaves nothing pending. The error is logged on scheduling, as no frame runs in
  // this test.
  EXPECT_FALSE(caller->IsInvoking());
  EXPECT_TRUE(log.Contains("Invoke: Caller has no operation Nope without arguments"));
  EXPECT_TRUE(log.Contains("Invoke: Caller has no operation WithArgument without arguments"));
  EXPECT_TRUE(log.Contains("InvokeRepeating: Caller has no operation Nope without arguments"));
}

}  // namespace
}  // namespace coretest
