// Waiting routines (C++20 coroutines owned by a component): the waits, several at once, and being
// stopped for good by deactivation or destruction.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Notes carry the frame count where the frame matters, so the trace tells both what resumed and
// when. The coroutines take their arguments by value because their frames outlive the call; a
// reference to a temporary would dangle after the first wait.
class Waiter : public Component {
 public:
  Routine Seconds(std::string name, float wait, int loops = 1) {
    for (int i = 0; i < loops; ++i) {
      co_await WaitSeconds{wait};
      Note(name + "@" + std::to_string(world().time().frameCount));
    }
  }
  // The begin note comes before any wait and so shows the frame of the start. Started in frame 1
  // with frames = 3, it notes begin@1 and then frames 2, 3 and 4.
  Routine Frames(std::string name, int frames) {
    Note(name + ".begin@" + std::to_string(world().time().frameCount));
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      Note(name + "@" + std::to_string(world().time().frameCount));
    }
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame{};
    Note("end@" + std::to_string(world().time().frameCount));
  }
  Routine ForSignal(Signal signal) {
    co_await WaitFor{signal};
    Note("signalled@" + std::to_string(world().time().frameCount));
  }
  Routine Until(std::function<bool()> condition) {
    // Moving the condition in does not extend the life of what it captures by reference; such
    // locals must outlast the wait.
    co_await WaitUntil{std::move(condition)};
    Note("until@" + std::to_string(world().time().frameCount));
  }
  Routine SwitchesItselfOff() {
    Note("before");
    co_await NextFrame{};
    // This stops the routine while it is running. Its frame has to stay valid until the next
    // co_await, where it is left for good.
    gameObject().SetActive(false);
    Note("after-switch-off");  // runs on to the next wait
    co_await NextFrame{};
    Note("never");
  }
  Routine DestroysItself() {
    co_await NextFrame{};
    // From here on this points to a destroyed component, so the rest of the body may not touch
    // members; Note and NextFrame need none.
    world().DestroyImmediate(this);
    Note("still-on-its-frame");
    co_await NextFrame{};
    Note("never");
  }
  Routine StartsAnother() {
    co_await NextFrame{};
    Note("outer");
    // The inner routine runs to its first wait before this call returns, nested inside the outer
    // one's step.
    StartRoutine(Frames("inner", 1));
    co_await NextFrame{};
    Note("outer-again");
  }
  Routine Immediate() {
    Note("ran-to-end");
    // With no wait in the body, co_return is what makes this a coroutine; it finishes within
    // StartRoutine.
    co_return;
  }
};
PLATFORM_REGISTER_COMPONENT(Waiter);

class Routines : public CoreTest {
 protected:
  // The base fixture is constructed first, so world already exists when this initializer uses it.
  Waiter* waiter = world.CreateObject("Waiter")->AddComponent<Waiter>();
};

TEST_F(Routines, ARoutineRunsAtOnceToItsFirstWait) {
  waiter->StartRoutine(waiter->Frames("f", 1));
  EXPECT_THAT(Trace(), ElementsAre("f.begin@0"));
  RoutineId done = waiter->StartRoutine(waiter->Immediate());
  EXPECT_TRUE(Saw("ran-to-end"));
  EXPECT_FALSE(world.routines().IsRunning(done));
}

TEST_F(Routines, WaitSecondsCountsScaledTime) {
  waiter->StartRoutine(waiter->Seconds("s", 0.25f));
  // Frames here is the fixture's helper that steps the world, not the Waiter coroutine. At 0.1 s a
  // frame, two frames give 0.2 s, short of 0.25, and the third gives 0.3.
  Frames(2);
  EXPECT_FALSE(Saw("s@2"));
  Frames(1);
  EXPECT_TRUE(Saw("s@3"));
  waiter->StartRoutine(waiter->Seconds("slow", 0.2f));
  world.SetTimeScale(0.5f);
  // At half speed a frame adds 0.05 s. The wait began in frame 3, so frame 6 has reached 0.15 s
  // and frame 7 reaches 0.2.
  Frames(3);
  EXPECT_FALSE(Saw("slow@6"));
  Frames(1);
  EXPECT_TRUE(Saw("slow@7"));
}

TEST_F(Routines, AWaitOfZeroSecondsBegunInUpdateEndsInTheNextFrame) {
  Recorder* r = AddRecorder(*world.CreateObject("Starter"), "Starter");
  r->onUpdate = [this](Recorder& self) {
    if (self.updates == 1) waiter->StartRoutine(waiter->Seconds("zero", 0));
  };
  Frames(1);
  EXPECT_FALSE(Saw("zero@1"));  // never inside the frame that began the wait
  Frames(1);
  EXPECT_TRUE(Saw("zero@2"));
}

// Records, when a routine's frame goes, whether its owner still stood.
struct OwnerWitness {
  Ref<Component> owner;
  bool* ownerStood;
  // The witness is a local of the routine, so this runs when the coroutine frame is destroyed. The
  // result goes out through a pointer because the witness itself is gone when the test looks.
  ~OwnerWitness() { *ownerStood = static_cast<bool>(owner); }
};

TEST_F(Routines, TheWorldsTeardownEndsRoutinesWhileTheirOwnersStand) {
  bool stood = false;
  {
    World local;
    auto* w = local.CreateObject("W")->AddComponent<Waiter>();
    // The lambda captures nothing and takes parameters instead: those are copied into the
    // coroutine frame, while captures would live in the temporary lambda and be gone after this
    // statement.
    w->StartRoutine([](Component* self, bool* out) -> Routine {
      OwnerWitness witness{Ref<Component>(self), out};
      co_await NextFrame{};
      // Far longer than the one step taken below, so the routine is still suspended when the world
      // goes.
      co_await WaitSeconds{100};
    }(w, &stood));
    local.Step(0.1f);
  }
  EXPECT_TRUE(stood);
}

TEST_F(Routines, TimeScaleZeroStopsWaitSecondsButNotFrames) {
  world.SetTimeScale(0);
  waiter->StartRoutine(waiter->Seconds("s", 0.1f));
  waiter->StartRoutine(waiter->Frames("f", 2));
  Frames(5);
  EXPECT_TRUE(Saw("f@2"));
  EXPECT_FALSE(Saw("s@1") || Saw("s@5"));
  world.SetTimeScale(1);
  Frames(1);
  // The five frozen frames added nothing to the wait; frame 6 alone supplies the 0.1 s.
  EXPECT_TRUE(Saw("s@6"));
}

TEST_F(Routines, NextFrameResumesInTheFollowingFrameOnly) {
  world.Step(0.1f);
  waiter->StartRoutine(waiter->Frames("f", 3));
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("f.begin@1", "f@2", "f@3", "f@4"));
}

TEST_F(Routines, ARoutineStartedInUpdateWaitingOneFrameResumesNextFrame) {
  Recorder* r = AddRecorder(*world.CreateObject("Starter"), "Starter");
  r->onUpdate = [this](Recorder& self) {
    if (self.updates == 1) waiter->StartRoutine(waiter->Frames("f", 1));
  };
  Frames(2);
  EXPECT_TRUE(Saw("f.begin@1"));
  EXPECT_TRUE(Saw("f@2"));
}

TEST_F(Routines, WaitEndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  Recorder* r = AddRecorder(*world.CreateObject("Late"), "L");
  world.Step(0.1f);
  Trace().clear();
  r->onUpdate = [this](Recorder& self) {
    // The recorder had its first update in the step above, so its second falls in frame 2 and the
    // routine starts between that frame's Update and LateUpdate.
    if (self.updates == 2) waiter->StartRoutine(waiter->EndOfFrame());
  };
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("L.Update", "L.LateUpdate", "end@2"));
}

TEST_F(Routines, WaitForASignalResumesOnceAnotherPartCompletesIt) {
  Signal signal;
  waiter->StartRoutine(waiter->ForSignal(signal));
  Frames(3);
  EXPECT_FALSE(signal.IsDone());
  // Copies share one state, so completing the copy also completes the original and wakes the
  // routine.
  Signal copy = signal;  // the service holds its own copy
  copy.Complete();
  EXPECT_TRUE(signal.IsDone());
  Frames(1);
  EXPECT_TRUE(Saw("signalled@4"));
  // Already completed: no wait at all.
  waiter->StartRoutine(waiter->ForSignal(signal));
  EXPECT_TRUE(Saw("signalled@4"));
  // No step lies between the two notes: the second routine ran straight through inside
  // StartRoutine, still in frame 4.
  EXPECT_EQ(CountOf("signalled@4"), 2);
}

TEST_F(Routines, WaitUntilChecksItsConditionEveryFrame) {
  int value = 0;
  waiter->StartRoutine(waiter->Until([&] { return value >= 3; }));
  // The value is raised before each step, so the check in frame 3 is the first to see 3.
  for (int i = 0; i < 5; ++i) {
    ++value;
    world.Step(0.1f);
  }
  EXPECT_TRUE(Saw("until@3"));
}

TEST_F(Routines, SeveralRoutinesOfOneComponentRunSideBySideInStartOrder) {
  waiter->StartRoutine(waiter->Seconds("a", 0.1f, 3));
  waiter->StartRoutine(waiter->Seconds("b", 0.1f, 3));
  waiter->StartRoutine(waiter->Seconds("c", 0.2f, 1));
  EXPECT_EQ(world.routines().Count(waiter), 3u);
  Frames(3);
  // Waiting again in a loop does not cost a routine its place: in frame 2 all three are due and
  // resume as a, b, c, the order they were started in.
  EXPECT_THAT(Trace(), ElementsAre("a@1", "b@1", "a@2", "b@2", "c@2", "a@3", "b@3"));
  EXPECT_EQ(world.routines().Count(waiter), 0u);
}

TEST_F(Routines, ARoutineStartedByARoutineRunsToItsWaitAndResumesFromTheNextFrame) {
  waiter->StartRoutine(waiter->StartsAnother());
  Frames(3);
  // The inner routine starts during frame 1 but is not resumed in it. In frame 2 the outer one
  // goes first because it was started first.
  EXPECT_THAT(Trace(), ElementsAre("outer", "inner.begin@1", "outer-again", "inner@2"));
}

TEST_F(Routines, StopRoutineStopsOneAndStopAllStopsTheRest) {
  RoutineId a = waiter->StartRoutine(waiter->Seconds("a", 0.1f, 5));
  waiter->StartRoutine(waiter->Seconds("b", 0.1f, 5));
  waiter->StartRoutine(waiter->Seconds("c", 0.1f, 5));
  world.Step(0.1f);
  waiter->StopRoutine(a);
  EXPECT_FALSE(world.routines().IsRunning(a));
  world.Step(0.1f);
  EXPECT_FALSE(Saw("a@2"));
  EXPECT_TRUE(Saw("b@2"));
  waiter->StopAllRoutines();
  Frames(3);
  EXPECT_EQ(world.routines().Count(), 0u);
  EXPECT_FALSE(Saw("b@3"));
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
  GameObject* kid = world.CreateObject("Kid", &waiter->gameObject());
  Waiter* kidWaiter = kid->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Seconds("mine", 0.1f, 10));
  kidWaiter->StartRoutine(kidWaiter->Seconds("kid", 0.1f, 10));
  world.Step(0.1f);
  // Only the parent is switched off, yet the child's routine stops too, because the child is no
  // longer active in the hierarchy.
  waiter->gameObject().SetActive(false);
  Frames(2);
  waiter->gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(CountOf("mine@1"), 1);
  EXPECT_EQ(CountOf("kid@1"), 1);
  EXPECT_EQ(Trace().size(), 2u) << "neither resumes, not even after the object is on again";
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, DisablingTheComponentLeavesItsRoutinesRunning) {
  waiter->StartRoutine(waiter->Seconds("s", 0.1f, 2));
  // Unlike switching the object off, clearing the component's enabled flag does not touch its
  // routines.
  waiter->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(Saw("s@2"));
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
  LogCapture log;
  waiter->gameObject().SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(waiter->StartRoutine(waiter->Frames("f", 1)), 0u);
  EXPECT_TRUE(log.Contains("Routine not started: Waiter is inactive"));
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, DestroyingTheComponentOrObjectStopsItsRoutines) {
  Waiter* other = world.CreateObject("Other")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Seconds("a", 0.1f, 10));
  other->StartRoutine(other->Seconds("b", 0.1f, 10));
  world.Step(0.1f);
  world.Destroy(waiter);
  world.Destroy(&other->gameObject());
  // Both destroy calls take effect at the end of frame 2, so a still resumes there and is gone by
  // frame 3.
  Frames(3);
  EXPECT_EQ(CountOf("a@2"), 1) << "deferred: this frame still runs";
  EXPECT_EQ(CountOf("a@3"), 0);
  EXPECT_EQ(CountOf("b@3"), 0);
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatSwitchesItsOwnObjectOffRunsToItsNextWaitAndNeverResumes) {
  waiter->StartRoutine(waiter->SwitchesItselfOff());
  Frames(3);
  // Switching the object on again shows that the routine was ended and not merely paused.
  waiter->gameObject().SetActive(true);
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("before", "after-switch-off"));
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatSwitchesItsObjectOffInItsFirstRunIsStoppedToo) {
  Recorder* r = AddRecorder(*world.CreateObject("O"), "O");
  r->onUpdate = [](Recorder& self) {
    self.StartRoutine([](Recorder& me) -> Routine {
      // The object goes inactive before the first wait, while StartRoutine is still running the
      // body, so the stop must also cover a routine that has not yet been suspended.
      me.gameObject().SetActive(false);
      co_await NextFrame{};
      Note("resumed");
    }(self));
  };
  world.Step(0.1f);
  r->gameObject().SetActive(true);
  // Without this the next Update would start the routine again and switch the object off once
  // more.
  r->onUpdate = nullptr;
  Frames(3);
  EXPECT_FALSE(Saw("resumed"));
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatDestroysItsOwnComponentFinishesItsStepSafely) {
  waiter->StartRoutine(waiter->DestroysItself());
  Frames(3);
  EXPECT_THAT(Trace(), ElementsAre("still-on-its-frame"));
  EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
}  // namespace coretest
