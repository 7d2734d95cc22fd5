/*
 * Tests the step from a JSON scene document to live objects, components and assets in a World.
 * Good documents are loaded and then checked field by field, including references, records,
 * callbacks and asset kinds registered from outside. Bad ones run through a single parameterised
 * test, which wants a message with the file, the path and the reason, and a World left as it was.
 * Callback order is read from Trace(), a log shared by all Probes, so the fixture empties it
 * before each test.
 */
#include "SceneTestSupport.h"

#include "platform/scene/AssetKinds.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

// A component that lives in a namespace and carries records: a table of prize rows and one row.
namespace prizetest {
// A plain struct, not a component: RegisterRecord is what lets it be written in a document as an
// object of members, alone or in a list.
struct Row {
  std::shared_ptr<platform::Sprite> icon;
  int count = 0;
  static void RegisterRecord(platform::RecordBuilder<Row>& r) { r.Field("icon", &Row::icon).Field("count", &Row::count); }
};
class Wheel : public platform::Component {
 public:
  std::vector<Row> rows;
  // Starts with a count of 7, so the test can tell a value that was loaded from one left alone.
  Row jackpot{nullptr, 7};
  static void Register(platform::TypeBuilder<Wheel>& t) { t.Field("rows", &Wheel::rows).Field("jackpot", &Wheel::jackpot); }
};
}  // namespace prizetest
// The namespace is passed apart from the class name, and documents use just the class name,
// "Wheel".
PLATFORM_REGISTER_COMPONENT_IN(prizetest, Wheel);

namespace scenetest {
namespace {

using nlohmann::json;

// Reports a bad text as a test failure and returns a null value, so the caller goes on without
// reading a result that is not there.
json Parse(std::string_view text) {
  auto doc = ParseJson(text, "test.json");
  EXPECT_TRUE(doc.ok()) << doc.message();
  return doc.ok() ? doc.value() : json();
}

class LoaderTest : public ::testing::Test {
 protected:
  // The log outlives a single test, so lines from an earlier one would break the comparisons here.
  void SetUp() override { Trace().clear(); }
  World world;
};

TEST_F(LoaderTest, BuildsObjectsFieldsReferencesAndAssets) {
  // Has to come before the load, which turns the text "Item" into layer 7. The child "Tail" gives
  // its layer as a number instead.
  world.layers().SetName(7, "Item");
  auto doc = Parse(R"({
    // Comments are allowed.
    "assets": [
      {"kind": "Texture", "name": "Fur", "width": 4, "height": 2, "color": [1, 0.5, 0, 1], "wrapMode": "Repeat"},
      {"kind": "Texture", "name": "Glow"},
      {"kind": "Material", "name": "CatFur", "mainTexture": "Fur", "mainTextureScale": [3, 0.5],
       "textures": {"_EmissionMap": "Glow"}},
      {"kind": "AnimationCurve", "name": "Bounce", "keys": [[0, 0], {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}]}
    ],
    "objects": [
      {"id": "cat", "name": "Cat", "tag": "Player", "layer": "Item",
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [
         {"type": "Probe", "id": "catProbe", "fields": {
           "count": 3, "speed": 1.5, "flag": true, "label": "hi", "offset": [1, 0, -1], "tint": [0, 1, 0, 0.5],
           "target": {"ref": "bowl"}, "marker": {"ref": "bowl"}, "partner": {"ref": "bowl", "component": "Probe"},
           "material": {"asset": "CatFur"}, "curve": {"asset": "Bounce"}, "numbers": [4, 5, 6],
           "objects": [{"ref": "bowl"}, null, {"ref": "cat"}],
           "onPress": [[{"ref": "bowl"}, "Ping"], [{"ref": "bowl"}, "SetActive", false], [{"ref": "catProbe"}, "Add", 2],
                       [{"ref": "bowl"}, "Add", null, "event"]]}}],
       "children": [{"name": "Tail", "layer": 6, "active": false}]},
      {"id": "bowl", "name": "Bowl", "components": [{"type": "Marker"}, {"type": "Probe", "enabled": false}]}
    ]})");
  auto built = LoadSceneDocument(world, doc, "test.json");
  ASSERT_TRUE(built.ok()) << built.message();
  // Counts the child as well: Cat, Tail and Bowl, of which two are roots.
  EXPECT_EQ(built->objectCount, 3u);
  ASSERT_EQ(world.SceneRoots().size(), 2u);

  GameObject* cat = world.FindByPath("Cat");
  GameObject* bowl = world.FindByPath("Bowl");
  GameObject* tail = world.FindByPath("Cat/Tail");
  // Stops here if one is missing, since the pointers are used without checks from now on.
  ASSERT_TRUE(cat && bowl && tail);
  EXPECT_EQ(cat->tag(), "Player");
  EXPECT_EQ(cat->layer(), 7);
  EXPECT_EQ(tail->layer(), 6);
  EXPECT_FALSE(tail->activeSelf());
  EXPECT_NEAR(cat->transform().localPosition().z, 3, 1e-5);
  EXPECT_NEAR(cat->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(cat->transform().localScale().x, 2, 1e-5);

  auto* p = cat->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, Vec3(1, 0, -1));
  EXPECT_EQ(p->tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(p->target.get(), bowl);  // a reference to an object later in the document
  // The document gives just the object's id; the type of the field picks the component on it.
  // "partner" names its component and ends in the same kind of reference.
  EXPECT_EQ(p->marker.get(), bowl->GetComponent<Marker>());
  EXPECT_EQ(p->partner.get(), bowl->GetComponent<Probe>());
  ASSERT_TRUE(p->material);
  // The field and the store share one asset, so a change to the material is seen through both.
  EXPECT_EQ(p->material, world.assets().Find<Material>("CatFur"));
  EXPECT_EQ(p->material->mainTexture->width, 4);
  EXPECT_EQ(p->material->mainTexture->wrapMode, Texture::WrapMode::Repeat);
  EXPECT_EQ(p->material->mainTextureScale, Vec2(3, 0.5f));
  EXPECT_EQ(p->material->GetTexture("_EmissionMap"), world.assets().Find<Texture>("Glow"));
  EXPECT_EQ(world.assets().Find<Texture>("Glow")->wrapMode, Texture::WrapMode::Clamp) << "unless asked";
  ASSERT_TRUE(p->curve);
  EXPECT_NEAR(p->curve->Evaluate(1), 2, 1e-5);
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
  ASSERT_EQ(p->objects.size(), 3u);
  EXPECT_EQ(p->objects[0].get(), bowl);
  // A null in the list keeps its place as an empty reference, so the entries after it do not move
  // up.
  EXPECT_EQ(p->objects[1].get(), nullptr);
  EXPECT_EQ(p->objects[2].get(), cat);
  EXPECT_FALSE(bowl->GetComponent<Probe>()->enabled());

  // The object target of "Ping" means the component on it that has the operation.
  p->onPress.Fire(Value(5));
  EXPECT_EQ(bowl->GetComponent<Probe>()->pings, 1);
  // The bowl's Probe is disabled and its object is switched off by this callback, yet the
  // operations reach it: pings and count both change.
  EXPECT_FALSE(bowl->activeSelf());
  // Loaded as 3, then the fixed argument 2 is added. The 5 passed to Fire is not used for this
  // entry.
  EXPECT_EQ(p->count, 5);
  EXPECT_EQ(bowl->GetComponent<Probe>()->count, 5);  // the event's argument
}

TEST_F(LoaderTest, RecordsAreWrittenAsObjectsOfMembersAndNamespacedTypesByTheirPlainName) {
  auto doc = Parse(R"({
    "assets": [{"kind": "Sprite", "name": "Coin"}],
    "objects": [{"name": "Wheel", "components": [{"type": "Wheel", "fields": {
      "rows": [{"icon": {"asset": "Coin"}, "count": 250}, {"count": 50}, {}],
      "jackpot": {"count": 900}}}]}]})");
  auto built = LoadSceneDocument(world, doc, "test.json");
  ASSERT_TRUE(built.ok()) << built.message();
  auto* wheel = world.FindByPath("Wheel")->GetComponent<prizetest::Wheel>();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->typeInfo().name, "Wheel");
  ASSERT_EQ(wheel->rows.size(), 3u);
  EXPECT_EQ(wheel->rows[0].icon, world.assets().Find<Sprite>("Coin"));
  EXPECT_EQ(wheel->rows[0].count, 250);
  // This row leaves out its icon and the next one leaves out both members; what is not written
  // keeps the default of Row.
  EXPECT_EQ(wheel->rows[1].icon, nullptr);
  EXPECT_EQ(wheel->rows[1].count, 50);
  EXPECT_EQ(wheel->rows[2].count, 0);
  // Replaces the 7 the component was constructed with.
  EXPECT_EQ(wheel->jackpot.count, 900);

  // A copy carries its records.
  GameObject* copy = world.Instantiate(wheel->gameObject());
  EXPECT_EQ(copy->GetComponent<prizetest::Wheel>()->rows[0].count, 250);

  // Bad members are named with their path, and nothing is built.
  World other;
  auto misspelt = LoadSceneDocument(other, Parse(R"({"objects": [{"components": [{"type": "Wheel", "fields": {"rows": [{"count": 1}, {"cont": 2}]}}]}]})"), "test.json");
  // The path stops at the record, rows[1], and the reason names the unknown member.
  EXPECT_NE(misspelt.message().find("fields.rows[1]: unknown member 'cont'"), std::string::npos) << misspelt.message();
  auto wrong = LoadSceneDocument(other, Parse(R"({"objects": [{"components": [{"type": "Wheel", "fields": {"rows": [{"count": "many"}]}}]}]})"), "test.json");
  EXPECT_NE(wrong.message().find("fields.rows[0]: count: wrong type"), std::string::npos) << wrong.message();
  auto plain = LoadSceneDocument(other, Parse(R"({"objects": [{"components": [{"type": "Wheel", "fields": {"jackpot": 5}}]}]})"), "test.json");
  EXPECT_NE(plain.message().find("fields.jackpot: wrong type: expected an object of members"), std::string::npos) << plain.message();
  EXPECT_TRUE(other.SceneRoots().empty());
}

TEST_F(LoaderTest, CallbacksWaitForTheWholeDocumentAndRunInHierarchyOrder) {
  auto doc = Parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe"}],
       "children": [{"name": "A1", "components": [{"type": "Probe"}]},
                    {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]},
      {"name": "B", "components": [{"type": "Probe"}]}]})");
  {
    // Holds back callbacks while it is alive. The load finishes inside it, so the trace is still
    // empty then, and the callbacks run when the scope ends.
    World::Construction outer(world);
    ASSERT_TRUE(LoadSceneDocument(world, doc, "test.json").ok());
    EXPECT_TRUE(Trace().empty());
  }
  // A parent comes before its child, and an object gets both Awake and OnEnable before the next
  // one gets Awake. The inactive "Off" gets neither.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));
  // Emptied so that the next comparison sees just what the step adds.
  Trace().clear();
  world.Step(1 / 60.0f);
  // Start waits for the first step and is not part of loading. "Off" is left out again.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Start", "A1.Start", "B.Start"}));
}

// A kind another folder would add, as the animation helper adds its controllers.
class Recipe final : public Asset {
 public:
  static constexpr std::string_view kKind = "Recipe";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  int steps = 0;
};

TEST_F(LoaderTest, RegisteredAssetKindsLoadAndReportTheirErrorsWithThePath) {
  // A parser returns the asset, or null with the reason in error. It does not know the file or the
  // position in the list; the loader puts those in front of the reason.
  RegisterAssetKind("Recipe", [](const std::string& name, const json& data, const AssetStore& loaded, std::string& error)
                                  -> std::shared_ptr<Asset> {
    // Turns a detail of the loader into a failure that can be seen: if it passed these two keys
    // on, the good document below would not load.
    if (data.contains("kind") || data.contains("name")) {
      error = "the parser should not see kind and name";
      return nullptr;
    }
    // Asks for the key first, because indexing a const json object with a missing key is undefined
    // behaviour.
    if (!data.contains("steps") || !data["steps"].is_number_integer()) {
      error = "steps: expected an integer";
      return nullptr;
    }
    auto r = std::make_shared<Recipe>(name);
    // Makes the visible assets show up in the number: "Base" does not find itself while it is
    // being parsed and stays at 1, and "Soup" finds it and gets 2 + 100 = 102.
    r->steps = data["steps"].get<int>() + (loaded.Find<Recipe>("Base") ? 100 : 0);
    return r;
  });
  auto good = LoadSceneDocument(world, Parse(R"({"assets": [{"kind": "Recipe", "name": "Base", "steps": 1},
                                                             {"kind": "Recipe", "name": "Soup", "steps": 2}]})"), "test.json");
  ASSERT_TRUE(good.ok()) << good.message();
  EXPECT_EQ(world.assets().Find<Recipe>("Base")->steps, 1);
  EXPECT_EQ(world.assets().Find<Recipe>("Soup")->steps, 102);  // later entries see earlier ones

  // The good entry comes first on purpose, so there is something parsed already when the second
  // one fails.
  auto bad = LoadSceneDocument(world, Parse(R"({"assets": [{"kind": "Recipe", "name": "Stew", "steps": 3},
                                                            {"kind": "Recipe", "name": "Pie", "steps": "many"}]})"), "test.json");
  // Compared as a whole, to fix the order of the parts: file, path in the document, then the
  // parser's own words.
  EXPECT_EQ(bad.message(), "test.json: assets[1]: steps: expected an integer");
  EXPECT_EQ(world.assets().Find<Recipe>("Stew"), nullptr);  // the failed document added nothing
}

// One refused document. The text is a std::string because some are put together at run time, as by
// Nested.
struct BadDocument {
  const char* what;
  std::string text;
  std::vector<std::string> pieces;  // all must appear in the message
};

// Takes the empty World and cleared trace from LoaderTest and adds one BadDocument per run.
class BadDocumentTest : public LoaderTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocumentTest, NamesFilePathAndReasonAndLeavesNothingBuilt) {
  const BadDocument& bad = GetParam();
  // Was there before the load and must survive it. It is also the bait for the case that asks for
  // a Material named 'Kept', where the name exists but belongs to a Texture.
  auto kept = std::make_shared<Texture>("Kept");
  world.assets().Add(kept);
  const std::vector<std::string> tags{"Untagged", "Player"};
  LoadOptions options;
  // The options hold a pointer to the list, so the list has to live until the load is done. "Cow"
  // is refused because it is not in it.
  options.tags = &tags;

  auto parsed = ParseJson(bad.text, "test.json");
  // Some texts already fail in the parser. Its error is put in the same result type, so one set of
  // checks serves both stages.
  auto built = parsed ? LoadSceneDocument(world, parsed.value(), "test.json", options)
                      : LoadResult<BuiltObjects>(parsed.error());
  ASSERT_FALSE(built.ok()) << bad.what;
  const std::string message = built.message();
  // Searching backwards from position 0 can match only at the start, so the message has to begin
  // with the file's name.
  EXPECT_EQ(message.rfind("test.json", 0), 0u) << message;
  for (auto& piece : bad.pieces) EXPECT_NE(message.find(piece), std::string::npos) << bad.what << ": " << message;

  EXPECT_TRUE(world.SceneRoots().empty()) << bad.what;
  // Gives callbacks that were merely put off a chance to run, so the empty trace means more than
  // that they were late.
  world.Step(1 / 60.0f);
  EXPECT_TRUE(Trace().empty()) << bad.what;  // no callback ever ran on what was built
  // The one left is "Kept": assets that parsed well before the fault, such as the texture "New",
  // are not added either.
  EXPECT_EQ(world.assets().Count(), 1u) << bad.what;
  EXPECT_EQ(world.assets().Find<Texture>("Kept"), kept);
}

// An object with `depth` levels of children below it.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + "{}" + close + "]}";
}

// A good object comes first in most documents so the loader has something to take down again.
#define GOOD R"({"name": "Good", "components": [{"type": "Probe"}], "children": [{"name": "Kid"}]})"

// With GOOD in front the faulty object has index 1, which shows that paths count correctly and
// that the object before it is taken down. The count 5000000000 is a valid JSON integer but more
// than an int holds. Nested(201) is one level too many for objects, yet only 2 + 2 * 201 + 1 = 405
// levels of JSON, below the parser's own limit of 512, so it is the loader that refuses it.
INSTANTIATE_TEST_SUITE_P(Loader, BadDocumentTest, ::testing::Values(
    BadDocument{"malformed", R"({"objects": [)", {"malformed JSON"}},
    BadDocument{"number out of range", R"({"objects": [], "name": 1e999})", {"name", "number out of range", "column 25", "1e999"}},
    BadDocument{"not an object", R"([1, 2])", {"a scene is an object"}},
    BadDocument{"unknown top key", R"({"objcts": []})", {"objcts", "unknown key"}},
    BadDocument{"unknown component type", R"({"objects": [)" GOOD R"(, {"components": [{"type": "Nope"}]}]})",
                {"objects[1].components[0].type", "unknown component type 'Nope'"}},
    BadDocument{"unknown field", R"({"objects": [)" GOOD R"(, {"components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
                {"objects[1].components[0].fields.sped", "unknown field 'sped' of Probe"}},
    BadDocument{"text for an integer", R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
                {"objects[0].components[0].fields.count", "wrong type", "an integer", "a text"}},
    BadDocument{"fraction for an integer", R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": 2.5}}]}]})",
                {"fields.count", "wrong type"}},
    BadDocument{"integer too big", R"({"objects": [)" GOOD R"(, {"components": [{"type": "Probe", "fields": {"count": 5000000000}}]}]})",
                {"objects[1].components[0].fields.count", "out of range"}},
    BadDocument{"short vector", R"({"objects": [{"components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]}]})",
                {"fields.offset", "[x, y, z]"}},
    BadDocument{"bad list element", R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, true]}}]}]})",
                {"fields.numbers[1]: wrong type", "an integer"}},
    BadDocument{"dangling reference", R"({"objects": [)" GOOD R"(, {"components": [{"type": "Probe", "fields": {"target": {"ref": "ghost"}}}]}]})",
                {"objects[1].components[0].fields.target", "dangling reference 'ghost'"}},
    BadDocument{"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", {"objects[1].id", "duplicate id 'a'"}},
    BadDocument{"referenced object lacks the component", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"marker": {"ref": "a"}}}]}]})",
                {"fields.marker", "has no Marker"}},
    BadDocument{"missing asset", R"({"objects": [)" GOOD R"(, {"components": [{"type": "Probe", "fields": {"material": {"asset": "Fur"}}}]}]})",
                {"fields.material", "no Material named 'Fur'"}},
    BadDocument{"asset of another kind", R"({"objects": [{"components": [{"type": "Probe", "fields": {"material": {"asset": "Kept"}}}]}]})",
                {"fields.material", "no Material named 'Kept'"}},
    BadDocument{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"objects[0].colour", "unknown key 'colour'"}},
    BadDocument{"unknown layer", R"({"objects": [{"layer": "Lava"}]})", {"objects[0].layer", "unknown layer 'Lava'"}},
    BadDocument{"unknown tag", R"({"objects": [{"tag": "Cow"}]})", {"objects[0].tag", "unknown tag 'Cow'"}},
    BadDocument{"callback without the operation", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"onPress": [[{"ref": "a"}, "Jump"]]}}]}]})",
                {"fields.onPress[0]: ", "'Jump'"}},
    BadDocument{"callback argument of the wrong kind", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"onPress": [[{"ref": "a"}, "Add", "x"]]}}]}]})",
                {"fields.onPress", "Add takes int"}},
    BadDocument{"unknown asset kind", R"({"assets": [{"kind": "Shader", "name": "S"}], "objects": []})", {"assets[0].kind", "unknown asset kind 'Shader'"}},
    BadDocument{"material with a missing texture", R"({"assets": [{"kind": "Texture", "name": "New"}, {"kind": "Material", "name": "M", "textures": {"_EmissionMap": "Glow"}}]})",
                {"assets[1]", "textures._EmissionMap", "no Texture named 'Glow'"}},
    BadDocument{"unknown wrap mode", R"({"assets": [{"kind": "Texture", "name": "T", "wrapMode": "Mirror"}]})",
                {"assets[0]", "wrapMode", "Repeat"}},
    BadDocument{"texture scale not a pair", R"({"assets": [{"kind": "Material", "name": "M", "mainTextureScale": [2]}]})",
                {"assets[0]", "mainTextureScale: expected two numbers"}},
    BadDocument{"misspelt asset key", R"({"assets": [{"kind": "Texture", "name": "T", "colour": [1, 1, 1, 1]}]})", {"assets[0]", "unknown key 'colour'"}},
    BadDocument{"curve keys out of order", R"({"assets": [{"kind": "AnimationCurve", "name": "C", "keys": [[1, 0], [0, 1]]}]})", {"assets[0]", "keys[1]", "time order"}},
    BadDocument{"template without a source", R"({"objects": [)" GOOD R"(, {"template": "LevelsHome/LevelGem"}]})", {"objects[1].template", "templates cannot be placed"}},
    BadDocument{"nesting too deep", Nested(201), {"nested deeper than 200"}}),
    [](const ::testing::TestParamInfo<BadDocument>& info) {
      // Test names may hold only letters, digits and underscores, so "not an object" becomes
      // "not_an_object". The descriptions must stay different from one another after this change,
      // as names in a suite have to be unique.
      std::string name;
      // The cast is needed because std::isalnum is undefined for negative values, which a plain
      // char can have.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace scenetest
