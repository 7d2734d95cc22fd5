// The application callbacks the world sends: focus (once after the first first-frame pass, then on
// every return) and quit (once).

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts end-of-frame calls, which lets the quit test see one that comes from Quit and not from a
// step.
class FocusWatcher : public WorldSystem {
 public:
  int endOfFrames = 0;
  void OnEndOfFrame() override { ++endOfFrames; }
};

using Application = CoreTest;

TEST_F(Application, FocusGainedIsSentOnceAfterTheFirstFirstFramePass) {
  {
    // Keeps Awake and OnEnable back until the labels are set; otherwise the trace would show them
    // under "?".
    World::Construction build(world);
    AddRecorder(*world.CreateObject("A"), "A");
    AddRecorder(*world.CreateObject("B"), "B");
  }
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                   "A.Focus(true)", "B.Focus(true)", "A.Update", "B.Update", "A.LateUpdate",
                                   "B.LateUpdate"));
  Trace().clear();
  // Starts after the one announcement has gone out, so it gets none of its own.
  MakeRecorded(world, "C");
  Frames(3);
  EXPECT_EQ(CountOf("A.Focus(true)"), 0) << "only once";
  EXPECT_EQ(CountOf("C.Focus(true)"), 0);
}

TEST_F(Application, NoFocusIsSentBeforeAnythingHasStarted) {
  // Empty frames must not use up the single announcement: it waits for the first frame in which
  // something has started.
  Frames(3);
  MakeRecorded(world, "Late");
  world.Step(0.1f);
  EXPECT_EQ(CountOf("Late.Focus(true)"), 1);
}

TEST_F(Application, FocusCanBeLeftToTheHost) {
  World quiet(WorldOptions{.seed = 1, .announceFocus = false});
  // Made without a Construction scope, so Awake is noted as "?", but the label is in place before
  // the step that could send focus.
  AddRecorder(*quiet.CreateObject("A"), "A");
  quiet.Step(0.1f);
  EXPECT_EQ(CountOf("A.Focus(true)"), 0);
}

TEST_F(Application, FocusChangesReachEnabledComponentsOfActiveObjects) {
  MakeRecorded(world, "On");
  Recorder* off = MakeRecorded(world, "Off");
  Recorder* disabled = MakeRecorded(world, "Disabled");
  world.Step(0.1f);
  off->gameObject().SetActive(false);
  disabled->SetEnabled(false);
  // Drops the first focus announcement and the OnDisable lines, leaving just what the two calls
  // below send.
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
  int before = system.endOfFrames;
  Trace().clear();
  EXPECT_FALSE(world.QuitRequested());
  world.Quit();
  // The second call must change nothing: one quit callback and one extra end of frame in total.
  world.Quit();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(CountOf("A.Quit"), 1);
  EXPECT_EQ(system.endOfFrames, before + 1) << "the systems flush (the preference store commits)";
  EXPECT_EQ(world.Get<FocusWatcher>(), &system);
}

// The stand-in for the outside services: its input step goes on behind a full-screen ad, and it
// can end the pause from there, as a closed ad does.
class AdScreen : public WorldSystem {
 public:
  explicit AdScreen(World& world) : world_(world) {}
  // Keeps this system's input and end-of-frame steps going while the world is paused.
  bool RunsWhilePaused() const override { return true; }
  void OnInput(float) override {
    ++inputs;
    // The exchange clears the request as it is read, so one opening pauses the world once and not
    // again in each later step.
    if (std::exchange(openNow, false)) world_.SetPaused(true);
    // A negative closeAt means no closing is planned. The small margin absorbs rounding in the
    // summed clock.
    if (closeAt >= 0 && world_.time().unscaledTime >= closeAt - 1e-9) {
      closeAt = -1;
      world_.SetPaused(false);
    }
  }
  void OnEndOfFrame() override { ++endOfFrames; }
  World& world_;
  int inputs = 0, endOfFrames = 0;
  double closeAt = -1;
  bool openNow = false;
};

// Leaves RunsWhilePaused at its default, as the contrast to AdScreen: its count stands still
// during the pause.
class Keyboard : public WorldSystem {
 public:
  int inputs = 0;
  void OnInput(float) override { ++inputs; }
};

TEST_F(Application, BehindAFullScreenAdOnlyTheServicesAndTheUnscaledClockGoOn) {
  Recorder* a = MakeRecorded(world, "A");
  int delayed = 0;
  // Due at 0.25 s of scaled time. The clock stands at 0.2 through the whole pause, so the call has
  // to wait for the first full frame after it.
  world.scheduler().Schedule(a, "Later", world.time().time, 0.25, -1, [&] { ++delayed; });
  auto& ads = world.AddSystem<AdScreen>(world);
  auto& keys = world.AddSystem<Keyboard>();
  world.Step(0.1f);
  ads.openNow = true;  // the ad takes the screen in this frame's input step: the frame still ends
  world.Step(0.1f);
  EXPECT_TRUE(world.paused());
  const int updates = a->updates;
  EXPECT_EQ(updates, 2);
  const uint64_t frames = world.time().frameCount;

  // The pause begins at 0.2, the four steps below end at 0.3 to 0.6, and the next one, at 0.7, is
  // the first past 0.65.
  ads.closeAt = 0.65;  // unscaled: closes inside the fifth paused step
  Frames(4);
  EXPECT_EQ(a->updates, updates) << "no frames for the components";
  EXPECT_EQ(a->lates, updates);
  EXPECT_EQ(delayed, 0) << "no scaled time for delayed calls";
  EXPECT_NEAR(world.time().time, 0.2, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 0.6, 1e-6);
  EXPECT_EQ(world.time().frameCount, frames);
  // Two steps before the pause and four during it; the keyboard has just the first two.
  EXPECT_EQ(ads.inputs, 6);
  EXPECT_EQ(ads.endOfFrames, 6) << "what the services changed is committed";
  EXPECT_EQ(keys.inputs, 2);

  world.Step(0.1f);  // the ad closes in its input step: the rest of the frame runs, with no time
  EXPECT_FALSE(world.paused());
  EXPECT_EQ(a->updates, updates + 1);
  EXPECT_EQ(keys.inputs, 3);
  EXPECT_EQ(world.time().frameCount, frames + 1);
  EXPECT_NEAR(world.time().time, 0.2, 1e-6);
  // Scaled time moves again, from 0.2 to 0.3, and passes the 0.25 at which the delayed call is
  // due.
  world.Step(0.1f);
  EXPECT_EQ(delayed, 1) << "0.25 s of play after it was asked for";
  EXPECT_EQ(a->updates, updates + 2);
}

TEST_F(Application, RequestQuitOnlyAsks) {
  MakeRecorded(world, "A");
  // Sets the flag a host can poll but sends no quit callbacks, unlike Quit.
  world.RequestQuit();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_THAT(Of("Quit"), IsEmpty());
}

}  // namespace
}  // namespace coretest
