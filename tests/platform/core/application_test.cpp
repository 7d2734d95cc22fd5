// The application callbacks the world sends: focus (once after the first first-frame pass, then on
// every return) and quit (once).

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts end-of-frame calls, so the quit test can tell a flush by comparing the count before and
// after.
class FocusWatcher : public WorldSystem {
 public:
  int endOfFrames = 0;
  void OnEndOfFrame() override { ++endOfFrames; }
};

using Application = CoreTest;

TEST_F(Application, FocusGainedIsSentOnceAfterTheFirstFirstFramePass) {
  {
    World::Construction build(world);
    AddRecorder(*world.CreateObject("A"), "A");
    AddRecorder(*world.CreateObject("B"), "B");
  }
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                   "A.Focus(true)", "B.Focus(true)", "A.Update", "B.Update", "A.LateUpdate",
                                   "B.LateUpdate"));
  // Clearing here drops the first frame's focus lines, so the zero expected for A covers just the
  // three later frames.
  Trace().clear();
  MakeRecorded(world, "C");
  Frames(3);
  EXPECT_EQ(CountOf("A.Focus(true)"), 0) << "only once";
  // C starts after the announcement has gone out, and a late starter isn't told about it.
  EXPECT_EQ(CountOf("C.Focus(true)"), 0);
}

TEST_F(Application, NoFocusIsSentBeforeAnythingHasStarted) {
  // Three frames of an empty world don't use up the announcement; it waits until some component
  // has started.
  Frames(3);
  MakeRecorded(world, "Late");
  world.Step(0.1f);
  EXPECT_EQ(CountOf("Late.Focus(true)"), 1);
}

TEST_F(Application, FocusCanBeLeftToTheHost) {
  // With announceFocus off, the first frame sends no focus by itself.
  World quiet(WorldOptions{.seed = 1, .announceFocus = false});
  AddRecorder(*quiet.CreateObject("A"), "A");
  quiet.Step(0.1f);
  EXPECT_EQ(CountOf("A.Focus(true)"), 0);
}

TEST_F(Application, FocusChangesReachEnabledComponentsOfActiveObjects) {
  MakeRecorded(world, "On");
  Recorder* off = MakeRecorded(world, "Off");
  Recorder* disabled = MakeRecorded(world, "Disabled");
  world.Step(0.1f);
  // Both ways of being left out, an inactive object and a disabled component, are set up after the
  // first frame and before the clear, so the trace that is checked holds focus lines alone.
  off->gameObject().SetActive(false);
  disabled->SetEnabled(false);
  Trace().clear();
  world.SendApplicationFocus(false);
  world.SendApplicationFocus(true);
  EXPECT_THAT(Trace(), ElementsAre("On.Focus(false)", "On.Focus(true)"));
}

TEST_F(Application, QuitSendsTheQuitCallbacksOnceAndEndsTheRun) {
  MakeRecorded(world, "A");
  Recorder* off = MakeRecorded(world, "Off");
  off->gameObject().SetActive(false);
  auto& system = world.AddSystem<FocusWatcher>();
  world.Step(0.1f);
  // The step above already ran an end of frame, so the test needs this count as its base.
  int before = system.endOfFrames;
  Trace().clear();
  EXPECT_FALSE(world.QuitRequested());
  world.Quit();
  // The second call must add nothing: two calls give one A.Quit and one extra end of frame.
  world.Quit();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(CountOf("A.Quit"), 1);
  EXPECT_EQ(system.endOfFrames, before + 1) << "the systems flush (the preference store commits)";
  // Quitting flushes the systems but doesn't remove them from the world.
  EXPECT_EQ(world.Get<FocusWatcher>(), &system);
}

TEST_F(Application, RequestQuitOnlyAsks) {
  MakeRecorded(world, "A");
  // RequestQuit raises the same flag as Quit but sends no callback.
  world.RequestQuit();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_THAT(Of("Quit"), IsEmpty());
}

}  // namespace
}  // namespace coretest
