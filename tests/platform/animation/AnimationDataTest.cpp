/*
 * Checks how animation clips and animator controllers are read from JSON and how bad data is
 * reported. Each parse gets a name, the parsed JSON, a store of already loaded assets for
 * resolving references by name, and an error string it fills on failure. The first two tests read
 * a full clip and a full controller, the table test pins the exact error text for one fault after
 * another, and the last one, built when CATGAME_HAS_ASSET_KINDS is defined, goes through the scene
 * asset loader. No state is shared between tests, since each builds its own store.
 */
#include "platform/animation/AnimationData.h"

#ifdef CATGAME_HAS_ASSET_KINDS
#include "platform/scene/AssetKinds.h"
#endif

#include <gtest/gtest.h>

namespace platform {
namespace {

using nlohmann::json;

// Supplies the assets that the JSON below refers to by name: the clip "CatIdle" and the curve
// "DoorSwing". A reference to another name, such as "Walk" or "Nope", must fail, so adding assets
// here can break the error cases. The store is built afresh on each call.
AssetStore LoadedClips() {
  AssetStore store;
  auto idle = std::make_shared<AnimationClip>("CatIdle");
  store.Add(idle);
  auto curve = std::make_shared<AnimationCurve>("DoorSwing");
  curve->keys = {{0, 0}, {1, 90}};
  store.Add(curve);
  return store;
}

TEST(AnimationData, ReadsAClipWithEventsAndCurves) {
  std::string error;
  // The events are listed backwards on purpose, 1.5 before 0.5, so the parser has to sort them.
  // The two curves cover both sources of keys: one names a loaded curve, the other lists its keys
  // inline, once as a [time, value] pair and once as an object.
  auto clip = ParseAnimationClip("Intro", json::parse(R"({
    "length": 2, "loop": true,
    "events": [{"time": 1.5, "operation": "CutSceneEnd"}, {"time": 0.5, "operation": "Say", "argument": "hi"}],
    "curves": [{"path": "Door", "property": "localEulerAngles.y", "curve": "DoorSwing"},
               {"property": "active", "keys": [[0, 1], {"time": 1, "value": 0}]}]
  })"), LoadedClips(), error);
  // ASSERT rather than EXPECT, because the lines below dereference the clip; on failure the
  // parser's own message is printed.
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->length, 2.0f);
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].operation, "Say");  // in time order
  EXPECT_EQ(clip->events[0].argument.AsText(), "hi");
  ASSERT_EQ(clip->curves.size(), 2u);
  EXPECT_EQ(clip->curves[0].curve->Name(), "DoorSwing");
  EXPECT_EQ(clip->curves[1].property, AnimatedProperty::Active);
  // The last inline key is at time 1 with value 0, so this shows that the object form of a key was
  // read as well as the pair form.
  EXPECT_EQ(clip->curves[1].curve->Evaluate(1), 0.0f);
}

TEST(AnimationData, ReadsAController) {
  std::string error;
  // Run has no clip and Idle no speed, so both may be left out. The default state is the second
  // one listed, which tells a resolved name apart from a fallback to the first state.
  auto c = ParseAnimatorController("Cat", json::parse(R"({
    "parameters": [{"name": "MoveSpeed", "type": "float", "default": 0.5}, {"name": "readyToRun", "type": "trigger"},
                   {"name": "isWalk", "type": "bool", "default": true}, {"name": "n", "type": "int", "default": 2}],
    "states": [{"name": "Idle", "clip": "CatIdle"}, {"name": "Run", "speed": 2}],
    "defaultState": "Run",
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "MoveSpeed", "mode": "greater", "threshold": 0.1}]},
      {"anyState": true, "to": "Idle", "conditions": [{"parameter": "readyToRun", "mode": "if"}], "exitTime": 0.9}]
  })"), LoadedClips(), error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->FindParameter("MoveSpeed")->defaultFloat, 0.5f);
  EXPECT_TRUE(c->FindParameter("isWalk")->defaultBool);
  EXPECT_EQ(c->FindParameter("n")->defaultInt, 2);
  EXPECT_EQ(c->states[0].clip->Name(), "CatIdle");
  EXPECT_EQ(c->states[1].speed, 2.0f);
  // "Run" is at index 1 of the states array.
  EXPECT_EQ(c->DefaultStateIndex(), 1);
  ASSERT_EQ(c->transitions.size(), 2u);
  EXPECT_TRUE(c->transitions[1].fromAnyState);
  // The exit time is optional in a transition, hence the dereference; the JSON gives it for this
  // second transition.
  EXPECT_EQ(*c->transitions[1].exitTime, 0.9f);
  EXPECT_EQ(c->transitions[0].conditions[0].mode, ConditionMode::Greater);
}

TEST(AnimationData, BadDataNamesWhereAndWhy) {
  struct Case {
    const char* kind;
    const char* data;
    const char* error;
  };
  // Each entry holds one faulty document and the full message expected for it. The message starts
  // with the path to the faulty value, counted from 0: for the keys [1, 0], [0, 1] it is keys[1],
  // the key that steps back in time. The last entry also names an unknown state "B" and an unknown
  // parameter "p", yet the mode is reported, so values are read before names are checked.
  const Case cases[] = {
      {"AnimationClip", R"({"lenght": 1})", "unknown key 'lenght'"},
      {"AnimationClip", R"({"length": 1, "events": [{"time": 2, "operation": "X"}]})",
       "events[0].time: outside the clip (0..1.000000)"},
      {"AnimationClip", R"({"events": [{"time": 0}]})", "events[0].operation: missing"},
      {"AnimationClip", R"({"events": [{"time": 0, "operation": "X", "argument": [1]}]})",
       "events[0].argument: an event argument is a number, a bool or a text, got an array"},
      {"AnimationClip", R"({"curves": [{"property": "position.x", "keys": [[0, 0]]}]})",
       "curves[0].property: unknown property 'position.x' (localPosition.x/y/z, localEulerAngles.x/y/z, "
       "localScale.x/y/z or active)"},
      {"AnimationClip", R"({"curves": [{"property": "active", "curve": "Nope"}]})",
       "curves[0].curve: no AnimationCurve named 'Nope' is loaded"},
      {"AnimationClip", R"({"curves": [{"property": "active", "keys": [[1, 0], [0, 1]]}]})",
       "curves[0].keys[1]: keys must be in time order"},
      {"AnimatorController", R"({"states": []})", "states: a controller needs at least one state"},
      {"AnimatorController", R"({"states": [{"name": "A", "clip": "Walk"}]})",
       "states[0].clip: no AnimationClip named 'Walk' is loaded"},
      {"AnimatorController", R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "A"}]})",
       "parameters[0].type: unknown value 'double' (one of float, int, bool, trigger)"},
      {"AnimatorController", R"({"parameters": [{"name": "p", "type": "int", "default": 0.5}], "states": [{"name": "A"}]})",
       "parameters[0].default: expected an integer, got a number"},
      {"AnimatorController",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "p", "mode": "if"}]}]})",
       "transitions[0].conditions[0]: unknown parameter 'p'"},
      {"AnimatorController", R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1}]})",
       "transitions[0]: give either \"from\": a state or \"anyState\": true"},
      {"AnimatorController",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "p", "mode": "is"}]}]})",
       "transitions[0].conditions[0].mode: unknown value 'is' (one of greater, less, equals, notEqual, if, ifNot)"},
  };
  for (const Case& c : cases) {
    // Prints the JSON of the failing entry, since the loop reports the same source line for each
    // case.
    SCOPED_TRACE(c.data);
    std::string error;
    // The two parsers return different pointer types, so both branches convert to the shared base
    // to give the conditional one type.
    std::shared_ptr<Asset> asset =
        std::string(c.kind) == "AnimationClip"
            ? std::shared_ptr<Asset>(ParseAnimationClip("X", json::parse(c.data), LoadedClips(), error))
            : std::shared_ptr<Asset>(ParseAnimatorController("X", json::parse(c.data), LoadedClips(), error));
    EXPECT_FALSE(asset);
    EXPECT_EQ(error, c.error);
  }
}

#ifdef CATGAME_HAS_ASSET_KINDS
TEST(AnimationData, SceneAssetSectionsReadBothKinds) {
  AssetStore store;
  // The store starts empty, so the controller can find the clip "Open" only because the same
  // section defines it.
  auto result = LoadAssetSection(json::parse(R"([
    {"kind": "AnimationClip", "name": "Open", "length": 0.5},
    {"kind": "AnimatorController", "name": "Door", "states": [{"name": "DoorsOpen", "clip": "Open"}]}
  ])"), store, "scenes/Test.json", "assets");
  ASSERT_TRUE(result.ok()) << result.message();
  auto door = store.Find<AnimatorController>("Door");
  ASSERT_TRUE(door);
  // Compares pointers, not names: the state must share the very clip held by the store.
  EXPECT_EQ(door->states[0].clip, store.Find<AnimationClip>("Open"));
}
#endif

}  // namespace
}  // namespace platform
