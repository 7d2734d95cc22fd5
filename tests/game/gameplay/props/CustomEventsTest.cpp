// Scene hooks: callback lists fired at lifecycle moments, after trigger contacts and delays.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/CustomEvents.h"

#include <gtest/gtest.h>

#include <string>

using propstest::PropsTestWorld;

namespace {

// Counts how often each hook called it, through the type registry like any scene target.
class HookProbe : public platform::Component {
 public:
  // A Callback names its method by string, so both methods are registered here under the exact
  // names the tests pass to To.
  static void Register(platform::TypeBuilder<HookProbe>& t) {
    t.Op<&HookProbe::Hit>("Hit").Op<&HookProbe::Add>("Add");
  }
  void Hit() { ++hits; }
  void Add(int n) { total += n; }
  int hits = 0;
  int total = 0;
};
PLATFORM_REGISTER_COMPONENT(HookProbe);

// The argument stays empty for Hit, which takes none. Add needs a Value holding an int, such as
// platform::Value(5).
platform::Callback To(HookProbe* probe, const std::string& op, platform::Value arg = {}) {
  platform::Callback c;
  c.component = probe;
  c.operation = op;
  c.argument = std::move(arg);
  return c;
}

TEST(LifecycleHooks, EachListFiresAtItsMomentAndAnUnsetOneFiresNothing) {
  PropsTestWorld w;
  HookProbe* probes[4];
  // The probes sit on objects of their own, so their counters can still be read after the host is
  // switched off or destroyed.
  for (auto*& p : probes) p = w.Prop("Probe")->AddComponent<HookProbe>();
  // The host starts switched off, so its lists can be filled before the first enable fires.
  auto* host = w.Hidden("Hooks");
  auto* hooks = host->AddComponent<CustomEvents>();
  hooks->OnCustomEnable.Add(To(probes[0], "Hit"));
  hooks->OnCustomStart.Add(To(probes[1], "Add", platform::Value(5)));
  hooks->OnCustomStart.Add(To(probes[1], "Hit"));
  hooks->OnCustomDisable.Add(To(probes[2], "Hit"));
  hooks->OnCustomDestroy.Add(To(probes[3], "Hit"));
  // The enable list fires inside this call, while the start list waits for the first frame; that
  // is why probes[1] still reads 0 below.
  host->SetActive(true);
  EXPECT_EQ(probes[0]->hits, 1);
  EXPECT_EQ(probes[1]->hits, 0);
  w.Frames(1);
  EXPECT_EQ(probes[1]->total, 5);
  EXPECT_EQ(probes[1]->hits, 1);
  host->SetActive(false);
  host->SetActive(true);
  EXPECT_EQ(probes[2]->hits, 1);
  EXPECT_EQ(probes[0]->hits, 2);
  // The host is active when it is destroyed, so the disable list fires once more, bringing
  // probes[2] to 2, and the destroy list fires once.
  w.world.Destroy(host);
  w.Frames(1);
  EXPECT_EQ(probes[2]->hits, 2);
  EXPECT_EQ(probes[3]->hits, 1);
  EXPECT_EQ(probes[1]->hits, 1) << "the first frame comes once";
}

// A trigger zone with one probe for each contact list, and a spare probe for tests that fill other
// lists. The zone is left switched off, so a test can still change filters and delays before it
// activates the object.
struct Hooked {
  HookProbe* enter = nullptr;
  HookProbe* stay = nullptr;
  HookProbe* exit = nullptr;
  HookProbe* other = nullptr;
  CustomEventManager* hooks = nullptr;
  platform::GameObject* object = nullptr;

  explicit Hooked(PropsTestWorld& w) {
    enter = w.Prop("Enter")->AddComponent<HookProbe>();
    stay = w.Prop("Stay")->AddComponent<HookProbe>();
    exit = w.Prop("Exit")->AddComponent<HookProbe>();
    other = w.Prop("Other")->AddComponent<HookProbe>();
    object = w.Hidden("Zone");
    object->transform().SetPosition({50, 0, 50});  // away from the cat's own trigger
    object->AddComponent<platform::BoxCollider>()->isTrigger = true;
    hooks = object->AddComponent<CustomEventManager>();
    hooks->onTriggerEnterEvent.Add(To(enter, "Hit"));
    hooks->onTriggerStayEvent.Add(To(stay, "Hit"));
    hooks->onTriggerExitEvent.Add(To(exit, "Hit"));
    // The three delays differ, so the moment a probe counts also shows which delay was applied.
    hooks->EnterForTime = 0.5f;
    hooks->StayForTime = 0.2f;
    hooks->ExitForTime = 1;
  }
};

TEST(TriggerHooks, TheCatsContactsFireTheirListsAfterTheirDelaysAndOthersAreFiltered) {
  PropsTestWorld w;
  Hooked h(w);
  h.object->SetActive(true);
  w.Frames(1);
  auto* ball = w.Thing("Ball", "Item");
  platform::LogCapture log;
  // The ball carries the wrong tag, so none of its three contacts may log or schedule anything.
  // The single log line counted below belongs to the cat.
  w.Enter(h.object, ball);
  w.Stay(h.object, ball);
  w.Exit(h.object, ball);
  w.Enter(h.object, w.cat);
  EXPECT_EQ(log.Count("ON Trigger Enter "), 1);
  // The two checks bracket the 0.5 s delay by one 0.02 s frame on either side: nothing at 0.48 s,
  // one hit at 0.52 s.
  w.Seconds(0.48f);
  EXPECT_EQ(h.enter->hits, 0);
  w.Seconds(0.04f);
  EXPECT_EQ(h.enter->hits, 1);
  // Each stay step schedules its own firing; leaving cancels none of them.
  for (int i = 0; i < 3; ++i) {
    // Taking the first stay as 0, the stays come at 0, 0.02 and 0.04 s and are due at 0.2, 0.22
    // and 0.24 s. The exit at 0.06 s is due at 1.06 s. So at 0.28 s all three stays have fired and
    // the exit has not, and at 1.08 s the exit has too.
    w.Stay(h.object, w.cat);
    w.Frames(1);
  }
  w.Exit(h.object, w.cat);
  w.Seconds(0.22f);
  EXPECT_EQ(h.stay->hits, 3);
  EXPECT_EQ(h.exit->hits, 0);
  w.Seconds(0.8f);
  EXPECT_EQ(h.exit->hits, 1);
}

TEST(TriggerHooks, WithoutThePlayerFilterEveryColliderPassesAndAnotherTagCanBeChosen) {
  PropsTestWorld w;
  Hooked h(w);
  h.hooks->onlyAffectPlayer = false;
  h.hooks->EnterForTime = 0;
  h.object->SetActive(true);
  w.Frames(1);
  w.Enter(h.object, w.Thing("Ball", "Item"));
  w.Enter(h.object, w.cat);
  w.Frames(1);
  EXPECT_EQ(h.enter->hits, 2);

  h.hooks->onlyAffectPlayer = true;
  h.hooks->playerTag = "Granny";
  // The cat is tagged Player, so with the filter set to Granny it no longer passes. Only Mom
  // raises the count from 2 to 3.
  w.Enter(h.object, w.cat);
  w.Enter(h.object, w.Thing("Mom", "Granny"));
  w.Frames(1);
  EXPECT_EQ(h.enter->hits, 3);
}

TEST(DelayedHooks, EveryEnableFiresAtOnceAndSchedulesItsOwnDelayedFiringThatADisableDoesNotCancel) {
  PropsTestWorld w;
  Hooked h(w);
  // The weights 1, 100 and 10000 let one total show how often each hook fired: 10102 is one start,
  // one disable and two enables.
  h.hooks->onEnableEvent.Add(To(h.other, "Add", platform::Value(1)));
  h.hooks->onDisableEvent.Add(To(h.other, "Add", platform::Value(100)));
  h.hooks->onStartEvent.Add(To(h.other, "Add", platform::Value(10000)));
  h.hooks->DoAfterDelay.Add(To(h.other, "Hit"));
  h.hooks->delayworkTime = 1;
  h.object->SetActive(true);
  EXPECT_EQ(h.other->total, 1);
  w.Frames(1);
  EXPECT_EQ(h.other->total, 10001);
  w.Seconds(0.5f);
  // The first enable is due at 1 s and this second one, made at 0.52 s, at 1.52 s. The checks at
  // 1.04 s and 1.54 s therefore see one hit, then two.
  h.object->SetActive(false);
  h.object->SetActive(true);
  EXPECT_EQ(h.other->total, 10102);
  w.Seconds(0.52f);
  EXPECT_EQ(h.other->hits, 1) << "the first enable's firing comes though the object was off since";
  w.Seconds(0.5f);
  EXPECT_EQ(h.other->hits, 2);
}

TEST(DelayedHooks, InvokeCustomEventFiresItsListAtOnce) {
  PropsTestWorld w;
  Hooked h(w);
  h.object->SetActive(true);
  h.hooks->InvokeCustomEvent();  // unset: nothing
  h.hooks->onCustomTriggerEvent.Add(To(h.other, "Add", platform::Value(7)));
  // No frame runs between this call and the check, so the list has to fire inside the call.
  h.hooks->InvokeCustomEvent();
  EXPECT_EQ(h.other->total, 7);
}

}  // namespace
