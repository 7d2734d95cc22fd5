/*
 * Tests the state machine that plays clips: when events fire, when transitions are taken, and how
 * parameters, triggers and restarts behave. A test fills a controller with parameters, states and
 * transitions, builds an object around it, steps the world in frames of 0.1 s, and reads the
 * current state or the calls a probe component has recorded. Most expectations are counted in
 * frames, so changing the frame length changes their meaning. The last test needs no world and
 * checks the controller's own validation messages.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Receives animation events and says when they came.
class EventProbe : public Component {
 public:
  // The label tells which event came, the time in which frame: it is the world time at the moment
  // of the call, not the event's time in the clip.
  struct Call {
    std::string label;
    double time;
  };
  std::vector<Call> calls;
  void Mark(std::string label) { calls.push_back({std::move(label), world().time().time}); }
  // Switches state from inside an event, while the animator is still handling the old clip's
  // events.
  void PlayOther() { GetComponent<Animator>()->Play("Other"); }
  static void Register(TypeBuilder<EventProbe>& t) {
    t.Op<&EventProbe::Mark>("Mark").Op<&EventProbe::PlayOther>("PlayOther");
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.label);
    return out;
  }
};
PLATFORM_REGISTER_COMPONENT_AS(EventProbe, "AnimatorTestProbe");

// The frame counts in the tests assume this value: 10 frames make one second.
constexpr float kFrame = 0.1f;

// One object with a probe and an animator. The controller exists from the start so that a test can
// fill it first; object, animator and probe stay null until Build is called.
struct Rig {
  World world;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Rig");
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;

  void Build() {
    // Activation waits until this scope closes, so the animator already has its controller when it
    // is enabled and enters its default state.
    World::Construction c(world);
    object = world.CreateObject("Cat");
    probe = object->AddComponent<EventProbe>();
    animator = object->AddComponent<Animator>();
    animator->controller = controller;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
};

// A clip without curves: only its length, looping and events matter to the state machine.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>(std::move(name));
  clip->length = length;
  clip->loop = loop;
  return clip;
}

TEST(Animator, EventsFireInTheFrameTheirTimeIsCrossedInTimeOrder) {
  Rig rig;
  auto clip = Clip("Intro", 1.0f);
  // Added out of order: the clip keeps them sorted. 0.25 and 0.3 fall in the same frame.
  clip->AddEvent(0.3f, "Mark", "b");
  clip->AddEvent(0.25f, "Mark", "a");
  clip->AddEvent(0.0f, "Mark", "start");
  clip->AddEvent(1.0f, "Mark", "end");
  rig.controller->AddState("Intro", clip);
  rig.Build();

  // Two frames reach 0.2, short of the event at 0.25, so only the event at 0 has come.
  rig.Frames(2);
  EXPECT_EQ(rig.probe->Labels(), (std::vector<std::string>{"start"}));
  rig.Frames(1);
  ASSERT_EQ(rig.probe->Labels(), (std::vector<std::string>{"start", "a", "b"}));
  // The event set at 0.25 is delivered when the frame ending at 0.3 crosses it, so both calls
  // carry the time 0.3.
  EXPECT_NEAR(rig.probe->calls[1].time, 0.3, 1e-5);
  EXPECT_NEAR(rig.probe->calls[2].time, 0.3, 1e-5);

  rig.Frames(6);  // clip time 0.9
  EXPECT_EQ(rig.probe->calls.size(), 3u);
  rig.Frames(1);  // the clip's last event, at its very end
  ASSERT_EQ(rig.probe->calls.size(), 4u);
  EXPECT_EQ(rig.probe->calls[3].label, "end");
  rig.Frames(10);  // a finished clip fires nothing more
  EXPECT_EQ(rig.probe->calls.size(), 4u);
}

TEST(Animator, LoopingClipFiresItsEventOncePerLoopEvenInOneLongFrame) {
  Rig rig;
  auto clip = Clip("Walk", 0.5f, true);
  clip->AddEvent(0.2f, "Mark", "step");
  rig.controller->AddState("Walk", clip);
  rig.Build();

  // With a length of 0.5 and the event at 0.2, the first second holds the times 0.2 and 0.7.
  rig.Frames(10);  // 1 s: loops 0 and 1
  EXPECT_EQ(rig.probe->calls.size(), 2u);
  // A single step longer than two loops must not swallow events: 2 calls so far plus 3 in this
  // step make 5.
  rig.world.Step(1.2f);  // 1.0 .. 2.2 holds 1.2, 1.7 and 2.2
  EXPECT_EQ(rig.probe->calls.size(), 5u);
}

TEST(Animator, EventFollowsTimeScale) {
  Rig rig;
  auto clip = Clip("Intro", 1.0f);
  clip->AddEvent(0.5f, "Mark", "half");
  rig.controller->AddState("Intro", clip);
  rig.Build();
  // At half speed a frame moves the clip by 0.05, so the event at 0.5 needs ten frames instead of
  // five.
  rig.world.SetTimeScale(0.5f);
  rig.Frames(9);  // clip time 0.45
  EXPECT_TRUE(rig.probe->calls.empty());
  rig.Frames(1);
  EXPECT_EQ(rig.probe->calls.size(), 1u);
}

TEST(Animator, EventThatSwitchesStateStopsTheOldClipsLaterEvents) {
  Rig rig;
  auto clip = Clip("Intro", 1.0f);
  clip->AddEvent(0.1f, "PlayOther");
  // Shares its time with PlayOther and was added after it. It belongs to a state that has been
  // left by then, so it must not fire.
  clip->AddEvent(0.1f, "Mark", "stale");
  auto other = Clip("Other", 1.0f);
  other->AddEvent(0.0f, "Mark", "other");
  rig.controller->AddState("Intro", clip).AddState("Other", other);
  rig.Build();

  rig.Frames(1);
  EXPECT_EQ(rig.animator->currentStateName(), "Other");
  // The new state's event at 0 does not fire within the frame of the switch either; it comes with
  // the next frame, when the new clip first advances.
  EXPECT_TRUE(rig.probe->calls.empty());
  rig.Frames(1);
  EXPECT_EQ(rig.probe->Labels(), (std::vector<std::string>{"other"}));
}

TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
  Rig rig;
  rig.controller->AddParameter("grab", AnimatorParameterType::Trigger);
  rig.controller->AddState("Idle").AddState("Grab");
  // Both directions wait for the same trigger, so the state shows whether it was used up: if it
  // stayed set, the two states would alternate from frame to frame.
  rig.controller->AddTransition("Idle", "Grab").conditions.push_back({"grab", ConditionMode::If, 0});
  rig.controller->AddTransition("Grab", "Idle").conditions.push_back({"grab", ConditionMode::If, 0});
  rig.Build();

  rig.Frames(1);
  rig.animator->SetTrigger("grab");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->currentStateName(), "Grab");
  rig.Frames(5);  // a trigger left set would bounce it straight back
  EXPECT_EQ(rig.animator->currentStateName(), "Grab");

  rig.animator->SetTrigger("grab");
  // Resetting before the next frame withdraws the trigger, because transitions are tried during
  // the step and not in SetTrigger.
  rig.animator->ResetTrigger("grab");
  rig.Frames(2);
  EXPECT_EQ(rig.animator->currentStateName(), "Grab");
  rig.animator->SetTrigger("grab");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->currentStateName(), "Idle");
}

TEST(Animator, ConditionsCompareParametersByMode) {
  // One comparison: a parameter of the given type, the condition on it, the value to set, and
  // whether the transition must follow. If and IfNot look at the bool alone, so their threshold is
  // left at 0.
  struct Case {
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value;  // set as the parameter's type
    bool taken;
  };
  // The float rows with value 0.1 against threshold 0.1 pin the comparisons as strict: equal is
  // neither greater nor less.
  const Case cases[] = {
      {AnimatorParameterType::Float, ConditionMode::Greater, 0.1f, 0.2f, true},
      {AnimatorParameterType::Float, ConditionMode::Greater, 0.1f, 0.1f, false},
      {AnimatorParameterType::Float, ConditionMode::Less, 0.1f, 0.05f, true},
      {AnimatorParameterType::Float, ConditionMode::Less, 0.1f, 0.1f, false},
      {AnimatorParameterType::Int, ConditionMode::Equals, 3, 3, true},
      {AnimatorParameterType::Int, ConditionMode::Equals, 3, 2, false},
      {AnimatorParameterType::Int, ConditionMode::NotEqual, 3, 2, true},
      {AnimatorParameterType::Int, ConditionMode::Greater, 3, 4, true},
      {AnimatorParameterType::Bool, ConditionMode::If, 0, 1, true},
      {AnimatorParameterType::Bool, ConditionMode::If, 0, 0, false},
      {AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 0, true},
      {AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AnimatorParameterTypeName(c.type)) + " " + std::string(ConditionModeName(c.mode)) +
                 " value " + std::to_string(c.value));
    Rig rig;
    // Defaults that never satisfy the condition, so only the set value decides.
    float neutral = -100.0f;
    // Less with threshold 0.1 would hold for -100, so it starts at 100; NotEqual starts at 3, the
    // threshold its row uses.
    if (c.mode == ConditionMode::Less) neutral = 100.0f;
    if (c.mode == ConditionMode::NotEqual) neutral = 3.0f;
    if (c.mode == ConditionMode::If) neutral = 0.0f;
    if (c.mode == ConditionMode::IfNot) neutral = 1.0f;
    rig.controller->AddParameter("p", c.type, neutral);
    rig.controller->AddState("A").AddState("B");
    rig.controller->AddTransition("A", "B").conditions.push_back({"p", c.mode, c.threshold});
    ASSERT_EQ(rig.controller->Validate(), "");
    rig.Build();
    // A frame with the neutral default first, to prove that the transition is not taken before the
    // value is set.
    rig.Frames(1);
    ASSERT_EQ(rig.animator->currentStateName(), "A");
    // Each type has its own setter, and using the wrong one is logged and ignored. The default
    // branch serves Bool, as the table has no trigger rows.
    switch (c.type) {
      case AnimatorParameterType::Float: rig.animator->SetFloat("p", c.value); break;
      case AnimatorParameterType::Int: rig.animator->SetInteger("p", static_cast<int>(c.value)); break;
      default: rig.animator->SetBool("p", c.value != 0); break;
    }
    rig.Frames(1);
    EXPECT_EQ(rig.animator->currentStateName(), c.taken ? "B" : "A");
  }
}

TEST(Animator, ExitTimeWaitsForTheClipAndAnyStateGoesFirst) {
  Rig rig;
  rig.controller->AddParameter("hit", AnimatorParameterType::Trigger);
  // GetHit has no way out, so once entered it stays the current state for the check at the end.
  rig.controller->AddState("Punch", Clip("Punch", 0.5f)).AddState("Idle").AddState("GetHit");
  rig.controller->AddTransition("Punch", "Idle").exitTime = 1.0f;
  rig.controller->AddAnyStateTransition("GetHit").conditions.push_back({"hit", ConditionMode::If, 0});
  rig.Build();

  rig.Frames(4);
  EXPECT_EQ(rig.animator->currentStateName(), "Punch");
  // Normalized time is clip time over length: 0.4 / 0.5 = 0.8. The fifth frame reaches 1.0, the
  // exit time.
  EXPECT_NEAR(rig.animator->normalizedTime(), 0.8f, 1e-4f);
  rig.Frames(1);
  EXPECT_EQ(rig.animator->currentStateName(), "Idle");

  // Puts the clip back to 0, so that the exit time falls due again on the fifth frame, the same
  // one that sees the trigger.
  rig.animator->Play("Punch");
  rig.Frames(4);
  rig.animator->SetTrigger("hit");
  rig.Frames(1);  // the exit time is due now too, but any-state transitions are tried first
  EXPECT_EQ(rig.animator->currentStateName(), "GetHit");
}

TEST(Animator, StateWithoutClipCountsAsOneSecondForExitTime) {
  Rig rig;
  rig.controller->AddState("Wait").AddState("Go");
  // There is no clip to measure against, so 0.5 means 0.5 s: four frames reach 0.4 and the fifth
  // takes the transition.
  rig.controller->AddTransition("Wait", "Go").exitTime = 0.5f;
  rig.Build();
  rig.Frames(4);
  EXPECT_EQ(rig.animator->currentStateName(), "Wait");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->currentStateName(), "Go");
}

TEST(Animator, PlayByNameStartsThatStateAndUnknownNamesAreIgnored) {
  Rig rig;
  auto run = Clip("Run", 1.0f);
  run->AddEvent(0.0f, "Mark", "run");
  // The state and its clip have different names, so this shows that Play and currentStateName go
  // by the state's. The name is matched whole, including the bar.
  rig.controller->AddState("Idle").AddState("Arm_Cat|Run_F_IP", run);
  rig.Build();
  rig.Frames(1);

  rig.animator->Play("Arm_Cat|Run_F_IP");
  // Play takes effect at once, without waiting for a step, and starts at time 0.
  EXPECT_EQ(rig.animator->currentStateName(), "Arm_Cat|Run_F_IP");
  EXPECT_EQ(rig.animator->normalizedTime(), 0.0f);
  rig.Frames(3);
  EXPECT_EQ(rig.probe->Labels(), (std::vector<std::string>{"run"}));

  LogCapture log;
  rig.animator->Play("Fly");
  // A failed lookup leaves the running state alone.
  EXPECT_EQ(rig.animator->currentStateName(), "Arm_Cat|Run_F_IP");
  EXPECT_TRUE(log.ContainsPrefix("Animator.Play on Cat: state 'Fly' not found"));

  // By name from a callback list, as buttons and animation events call it.
  rig.animator->typeInfo().FindOperation(std::string_view("Play"))->invoke(*rig.animator, Value("Idle"));
  EXPECT_EQ(rig.animator->currentStateName(), "Idle");
}

TEST(Animator, ActivationRestartsTheDefaultStateAndKeepsParameters) {
  Rig rig;
  auto idle = Clip("Idle", 1.0f, true);
  idle->AddEvent(0.0f, "Mark", "idle");
  rig.controller->AddParameter("isWalk", AnimatorParameterType::Bool);
  rig.controller->AddState("Idle", idle).AddState("Walk", Clip("Walk", 1.0f, true));
  // The bool starts out false, so Idle stays until the test sets it.
  rig.controller->AddTransition("Idle", "Walk").conditions.push_back({"isWalk", ConditionMode::If, 0});
  rig.controller->defaultState = "Idle";
  rig.Build();
  rig.Frames(1);
  // Moves away from the default state by hand, so that the return to Idle below is visible. No
  // transition leads out of Walk.
  rig.animator->Play("Walk");
  rig.Frames(3);

  rig.object->SetActive(false);
  rig.animator->SetBool("isWalk", true);  // set while inactive: still counts
  rig.Frames(2);
  rig.object->SetActive(true);
  // The restart happens inside SetActive, before a further frame has run.
  EXPECT_EQ(rig.animator->currentStateName(), "Idle");
  EXPECT_EQ(rig.animator->normalizedTime(), 0.0f);
  // In this one frame Idle fires its event at 0 and then gives way to Walk, because isWalk kept
  // the value set while the object was inactive. The two labels are one from the first start and
  // one from this restart.
  rig.Frames(1);
  EXPECT_EQ(rig.probe->Labels(), (std::vector<std::string>{"idle", "idle"}));
  EXPECT_EQ(rig.animator->currentStateName(), "Walk");
  EXPECT_TRUE(rig.animator->GetBool("isWalk"));
}

TEST(Animator, DisabledAnimatorStandsStill) {
  Rig rig;
  auto clip = Clip("Intro", 1.0f);
  clip->AddEvent(0.3f, "Mark", "x");
  rig.controller->AddState("Intro", clip);
  rig.Build();
  rig.Frames(2);
  // The clip stands at 0.2 here. Five more frames would carry it past the event at 0.3 if it kept
  // running.
  rig.animator->SetEnabled(false);
  rig.Frames(5);
  EXPECT_TRUE(rig.probe->calls.empty());
  rig.animator->SetEnabled(true);  // enabling restarts, like activation
  // From 0 again, the third frame reaches 0.3.
  rig.Frames(3);
  EXPECT_EQ(rig.probe->calls.size(), 1u);
}

TEST(Animator, UnknownOrMistypedParametersAreLoggedAndReadAsDefaults) {
  Rig rig;
  rig.controller->AddParameter("MoveSpeed", AnimatorParameterType::Float, 0.5f);
  rig.controller->AddState("Idle");
  rig.Build();
  LogCapture log;
  // MoveSpeed exists but is a float, so the call is logged and the value stays at its default of
  // 0.5, as read below.
  rig.animator->SetBool("MoveSpeed", true);
  rig.animator->SetFloat("Speed", 2);
  EXPECT_EQ(rig.animator->GetFloat("MoveSpeed"), 0.5f);
  EXPECT_TRUE(log.Contains("Animator.SetBool on Cat: parameter 'MoveSpeed' is a float"));
  EXPECT_TRUE(log.Contains("Animator.SetFloat on Cat: parameter 'Speed' does not exist"));
}

TEST(Animator, ValidateNamesTheFaultyPart) {
  // Each case takes a valid controller, breaks one thing through the function, and expects the
  // message for just that. Indexes count from 0: the second "Idle" is the third state added, so it
  // is reported as states[2].
  struct Case {
    std::function<void(AnimatorController&)> spoil;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](AnimatorController& c) { c.AddTransition("Idle", "Nowhere").exitTime = 1; },
       "transitions[0].to: unknown state 'Nowhere'"},
      {[](AnimatorController& c) { c.AddTransition("Idle", "Walk"); },
       "transitions[0]: a transition needs a condition or an exit time"},
      {[](AnimatorController& c) { c.AddTransition("Idle", "Walk").conditions.push_back({"run", ConditionMode::If, 0}); },
       "transitions[0].conditions[0]: unknown parameter 'run'"},
      {[](AnimatorController& c) {
         // A trigger can be asked whether it is set, but not whether it is unset, so this pairing
         // of mode and type is refused.
         c.AddTransition("Idle", "Walk").conditions.push_back({"go", ConditionMode::IfNot, 0});
       },
       "transitions[0].conditions[0]: 'ifNot' does not apply to trigger parameter 'go'"},
      {[](AnimatorController& c) { c.AddState("Idle"); }, "states[2]: state 'Idle' is defined twice"},
      {[](AnimatorController& c) { c.defaultState = "Sleep"; }, "defaultState: unknown state 'Sleep'"},
  };
  for (const Case& test : cases) {
    // A new controller for each case, so that faults do not add up and hide one another.
    AnimatorController c("C");
    c.AddParameter("go", AnimatorParameterType::Trigger);
    c.AddState("Idle").AddState("Walk");
    // Confirms that the base controller passes, so the message below can come only from the change
    // made by the case.
    ASSERT_EQ(c.Validate(), "");
    test.spoil(c);
    EXPECT_EQ(c.Validate(), test.message);
  }
}

}  // namespace
}  // namespace platform
