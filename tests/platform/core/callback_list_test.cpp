// Callback lists: ordered calls (target, operation, argument) as buttons, animation events and the
// touch controls fire them.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The target of the lists under test. Its logging operations append "who.Operation(argument)" to
// one vector shared by both menus, so a single comparison checks the order of calls across
// targets. The calls pointer must be set before such an operation runs, because Log uses it
// unchecked; Make sees to that.
class Menu : public Component {
 public:
  std::vector<std::string>* calls = nullptr;
  std::string who;
  void Play() { Log("Play()"); }
  void SelectModeBtn(int mode) { Log("SelectModeBtn(" + std::to_string(mode) + ")"); }
  void GiveRating(int stars) { Log("GiveRating(" + std::to_string(stars) + ")"); }
  void SettingStatus(bool on) { Log(on ? "SettingStatus(true)" : "SettingStatus(false)"); }
  void OpenURL(std::string url) { Log("OpenURL(" + url + ")"); }
  void CatWalk(bool on) { Log(on ? "CatWalk(true)" : "CatWalk(false)"); }
  // Destroys at once rather than at the end of the frame, so the target is already gone when the
  // same Fire reaches its next call.
  void DestroyOther(GameObject* o) { world().DestroyImmediate(o); }
  CallbackList onClick;

  static void Register(TypeBuilder<Menu>& t) {
    // Lists find operations by these strings, so a name passed to Add has to match one given here.
    // Registering onClick as a field is what lets data fill it by name.
    t.Field("onClick", &Menu::onClick);
    t.Op<&Menu::Play>("Play").Op<&Menu::SelectModeBtn>("SelectModeBtn").Op<&Menu::GiveRating>("GiveRating");
    t.Op<&Menu::SettingStatus>("SettingStatus").Op<&Menu::OpenURL>("OpenURL").Op<&Menu::CatWalk>("CatWalk");
    t.Op<&Menu::DestroyOther>("DestroyOther");
  }

 private:
  void Log(std::string what) { calls->push_back(who + "." + what); }
};
PLATFORM_REGISTER_COMPONENT(Menu);

class CallbackLists : public CoreTest {
 protected:
  Menu* Make(const std::string& name) {
    Menu* m = world.CreateObject(name)->AddComponent<Menu>();
    m->calls = &calls;
    m->who = name;
    return m;
  }
  // Declared before a and b: members are initialised in declaration order, so the vector exists
  // when Make hands out its address.
  std::vector<std::string> calls;
  Menu* a = Make("A");
  Menu* b = Make("B");
};

TEST_F(CallbackLists, CallsFireInListOrderWithTheirSetArguments) {
  CallbackList list;
  list.Add(b, "SelectModeBtn", 2);
  list.Add(a, "Play");
  list.Add(b, "SettingStatus", true);
  list.Add(a, "OpenURL", "https://example.com");
  list.Add(a, "GiveRating", 5);
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("B.SelectModeBtn(2)", "A.Play()", "B.SettingStatus(true)",
                                 "A.OpenURL(https://example.com)", "A.GiveRating(5)"));
  // Firing doesn't use up the entries: five calls fired twice make ten.
  list.Fire();
  EXPECT_EQ(calls.size(), 10u) << "a list fires every time";
}

TEST_F(CallbackLists, AnUnsetListFiresNothing) {
  CallbackList list;
  EXPECT_TRUE(list.Empty());
  list.Fire();
  // An empty list ignores an event's argument just as it ignores a plain Fire.
  list.Fire(Value(true));
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(CallbackLists, TheEventCanSupplyTheArgument) {
  CallbackList pressed;
  // This entry has no argument of its own. Each Fire passes its value on, so one entry logs true
  // and then false.
  pressed.AddFromEvent(a, "CatWalk");
  pressed.Fire(Value(true));
  pressed.Fire(Value(false));
  EXPECT_THAT(calls, ElementsAre("A.CatWalk(true)", "A.CatWalk(false)"));
}

TEST_F(CallbackLists, ACallWhoseTargetIsGoneIsSkipped) {
  CallbackList list;
  list.Add(a, "Play");
  list.Add(b, "Play");
  list.Add(a, "GiveRating", 1);
  // Goes between adding and firing, so the list still holds both of a's entries. They are skipped
  // on either side of b's call, which runs as usual.
  world.DestroyImmediate(&a->gameObject());
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("B.Play()"));
}

TEST_F(CallbackLists, ACallThatDestroysALaterTargetSkipsThatTarget) {
  CallbackList list;
  // b is alive when Fire begins and gone after the first call, so a target has to be checked when
  // its turn comes; one check before the loop would miss this. The argument travels as a Ref and
  // reaches the operation as a plain pointer.
  list.Add(a, "DestroyOther", Value(Ref<GameObject>(&b->gameObject())));
  list.Add(b, "Play");
  list.Add(a, "Play");
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("A.Play()"));
}

TEST_F(CallbackLists, SetActiveOnAnObjectTakesItsBool) {
  GameObject* panel = world.CreateObject("Panel");
  CallbackList off;
  // For an object target the component reference stays empty. The last member says whether the
  // argument comes from the event: here it is false, so the stored Value(false) is used.
  off.Add(Callback{{}, Ref<GameObject>(panel), "SetActive", Value(false), false});
  off.Fire();
  EXPECT_FALSE(panel->activeSelf());
  CallbackList toggle;
  // Here the flag is true and the stored argument is empty, so the value given to Fire decides.
  toggle.Add(Callback{{}, Ref<GameObject>(panel), "SetActive", {}, true});
  toggle.Fire(Value(true));
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(CallbackLists, OperationsOfInactiveObjectsAreStillCalled) {
  // Neither an inactive object nor a disabled component blocks a list call, unlike focus
  // callbacks, which reach enabled components of active objects.
  a->gameObject().SetActive(false);
  a->SetEnabled(false);
  CallbackList list;
  list.Add(a, "Play");
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("A.Play()"));
}

TEST_F(CallbackLists, AMissingOperationIsSkippedWithAWarning) {
  LogCapture log;
  CallbackList list;
  // An unknown name costs just its own entry; b's call after it still runs.
  list.Add(a, "Nope");
  list.Add(b, "Play");
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("B.Play()"));
  EXPECT_TRUE(log.Contains("Callback: Menu has no operation Nope"));
}

TEST_F(CallbackLists, ACallOnAComponentOfAnUnregisteredTypeIsSkippedWithAWarning) {
  // With no registration there is no operation table to search, and the warning has to use the
  // placeholder type name.
  struct Plain : Component {};
  Plain* p = world.CreateObject("Plain")->AddComponent<Plain>();
  LogCapture log;
  CallbackList list;
  list.Add(p, "Play");
  list.Add(a, "Play");
  list.Fire();
  EXPECT_THAT(calls, ElementsAre("A.Play()"));
  EXPECT_TRUE(log.Contains("Callback: (unregistered) has no operation Play"));
}

TEST_F(CallbackLists, DataSetsAListFieldByName) {
  GameObject* panel = world.CreateObject("Panel");
  const FieldInfo* f = a->typeInfo().FindField("onClick");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->type.isCallbackList);
  // Each call is a list of target, operation name, optional argument and optional "event". The
  // third entry carries an empty Value in the argument's place to keep "event" in fourth position.
  Value data(Value::List{
      Value(Value::List{Value(Ref<Component>(b)), "SelectModeBtn", 3}),
      Value(Value::List{Value(Ref<GameObject>(panel)), "SetActive", false}),
      Value(Value::List{Value(Ref<Component>(a)), "CatWalk", Value(), "event"}),
  });
  // The setter returns an empty string on success and the reason on refusal.
  EXPECT_EQ(f->set(*a, data), "");
  // The event's true reaches CatWalk alone: SelectModeBtn keeps its stored 3 and SetActive its
  // stored false.
  a->onClick.Fire(Value(true));
  EXPECT_THAT(calls, ElementsAre("B.SelectModeBtn(3)", "A.CatWalk(true)"));
  EXPECT_FALSE(panel->activeSelf());
  // Reading the field back gives data equal to what was set, the empty placeholder and the "event"
  // mark included.
  Value back = f->get(*a);
  EXPECT_TRUE(back.Equals(data));
}

TEST_F(CallbackLists, DataWithABadCallIsRefusedWithTheReason) {
  const FieldInfo* f = a->typeInfo().FindField("onClick");
  GameObject* panel = world.CreateObject("Panel");
  // The number in brackets is the index of the bad call in the list, here the first and sole one.
  // Names are checked when the data is set, so a misspelt one is reported before anything fires.
  EXPECT_EQ(f->set(*a, Value(Value::List{Value(Value::List{Value(Ref<Component>(b)), "Fly"})})),
            "[0]: Menu has no operation Fly");
  EXPECT_EQ(f->set(*a, Value(Value::List{Value(Value::List{Value(Ref<GameObject>(panel)), "Destroy"})})),
            "[0]: objects have no operation Destroy");
  EXPECT_EQ(f->set(*a, Value(Value::List{Value(Value::List{5, "Play"})})),
            "[0]: the target must be an object or a component");
  // The call is a bare string instead of a list, so the message spells out the expected shape.
  EXPECT_EQ(f->set(*a, Value(Value::List{Value("Play")})), "[0]: a call is [target, \"Operation\", argument?, \"event\"?]");
  // No refused set has left a partly filled list behind.
  EXPECT_TRUE(a->onClick.Empty());
}

}  // namespace
}  // namespace coretest
