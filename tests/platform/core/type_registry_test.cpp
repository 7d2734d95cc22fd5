// The type registry: component names as the game spells them, fields settable by name
// from data (numbers, bools, texts, vectors, colours, references, assets, lists), their group labels,
// and operations callable by name with their argument kinds.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Set and read through the registry as integers in declaration order: 0 is Easy, 1 Normal, 2 Hard.
enum class Mode { Easy, Normal, Hard };

class Target : public Component {
 public:
  int hits = 0;
};
PLATFORM_REGISTER_COMPONENT(Target);

// Has a field of each kind the tests set, and operations that write their name and argument into
// calls. A test invokes by name and then compares that list to see what really arrived.
class Settings : public Component {
 public:
  int count = 0;
  float speed = 0;
  double ratio = 0;
  bool enabledFlag = false;
  std::string title;
  Mode mode = Mode::Easy;
  Vec2 size{0};
  Vec3 offset{0};
  Color tint;
  Ref<GameObject> door;
  Ref<Target> target;
  std::shared_ptr<Material> material;
  std::vector<int> levels;
  std::vector<Ref<GameObject>> spots;
  std::vector<Ref<Target>> targets;
  std::vector<std::string> names;

  // Not registered, so it cannot be reached by name and does not show up among the fields.
  std::vector<std::string> calls;
  void Reset() { calls.push_back("Reset()"); }
  void SelectModeBtn(int mode) { calls.push_back("SelectModeBtn(" + std::to_string(mode) + ")"); }
  void SetVolume(float v) { calls.push_back(fmt::format("SetVolume({})", v)); }
  void SettingStatus(bool on) { calls.push_back(on ? "SettingStatus(true)" : "SettingStatus(false)"); }
  void OpenURL(const std::string& url) { calls.push_back("OpenURL(" + url + ")"); }
  void Show(std::string text) { calls.push_back("Show(" + text + ")"); }
  // Accepts null, because an argument that is not an object arrives as a null pointer.
  void Place(GameObject* o) { calls.push_back("Place(" + (o ? o->name() : std::string("null")) + ")"); }
  // Returns a value and logs nothing. It shows that an operation with a result can be registered
  // and called by name too.
  int Score() const { return count; }

  // A Group label holds for the fields that follow it, across statements, until the next Group.
  // Moving a Field line can therefore change its label; count and speed come before the first
  // Group and have none.
  static void Register(TypeBuilder<Settings>& t) {
    t.Field("count", &Settings::count).Field("speed", &Settings::speed);
    t.Group("Looks").Field("tint", &Settings::tint).Field("size", &Settings::size).Field("offset", &Settings::offset);
    t.Group("Game Setting").Field("ratio", &Settings::ratio).Field("enabledFlag", &Settings::enabledFlag);
    t.Field("title", &Settings::title).Field("mode", &Settings::mode);
    t.Group("References").Field("door", &Settings::door).Field("target", &Settings::target);
    t.Field("material", &Settings::material).Field("levels", &Settings::levels).Field("spots", &Settings::spots);
    t.Field("targets", &Settings::targets).Field("names", &Settings::names);
    // Op takes the method as a template argument and the argument kind follows from its signature,
    // for example int gives Int and GameObject* gives Object.
    t.Op<&Settings::Reset>("Reset").Op<&Settings::SelectModeBtn>("SelectModeBtn");
    t.Op<&Settings::SetVolume>("SetVolume").Op<&Settings::SettingStatus>("SettingStatus");
    t.Op<&Settings::OpenURL>("OpenURL").Op<&Settings::Show>("Show").Op<&Settings::Place>("Place");
    t.Op<&Settings::Score>("Score");
  }
};
PLATFORM_REGISTER_COMPONENT(Settings);

// A base and a derived type, each registered with its own members.
class Item : public Component {
 public:
  int value = 0;
  bool picked = false;
  void Pick() { picked = true; }
  static void Register(TypeBuilder<Item>& t) { t.Field("value", &Item::value).Op<&Item::Pick>("Pick"); }
};
PLATFORM_REGISTER_COMPONENT(Item);

class Gem : public Item {
 public:
  int shine = 0;
  // Base links to the type information of Item, whose members then come along without being listed
  // again.
  static void Register(TypeBuilder<Gem>& t) { t.Base<Item>().Field("shine", &Gem::shine); }
};
// Registered under a name other than the class name; lookups by text must use "LevelGem".
PLATFORM_REGISTER_COMPONENT_AS(Gem, "LevelGem");

// The members are initialised in the order they are declared, and each one uses the one before it:
// the object, the component on it, then the component's type information.
class TypeRegistryTest : public CoreTest {
 protected:
  GameObject* o = world.CreateObject("O");
  Settings* s = o->AddComponent<Settings>();
  const TypeInfo& info = s->typeInfo();

  // Gives back an empty text on success, otherwise the reason for the refusal. An unknown name
  // yields "no field" and sets nothing.
  std::string Set(const char* field, const Value& v) {
    const FieldInfo* f = info.FindField(field);
    if (!f) return "no field";
    return f->set(*s, v);
  }
  // The name must be a registered field, since FindField returns nullptr for others and the result
  // is used directly.
  Value Get(const char* field) { return info.FindField(field)->get(*s); }
  // Needs a registered operation name. The default argument is an empty Value, which suits
  // operations that take nothing.
  void Call(const char* op, const Value& arg = {}) { info.FindOperation(op)->invoke(*s, arg); }
};

TEST_F(TypeRegistryTest, ATypeIsFoundByTheNameItRegisteredAndByItsCppType) {
  // Compares addresses: the lookup by name, the lookup by C++ type and the component itself share
  // one TypeInfo.
  EXPECT_EQ(TypeRegistry::Global().Find("Settings"), &info);
  EXPECT_EQ(TypeRegistry::Global().Find(typeid(Settings)), &info);
  const TypeInfo* gem = TypeRegistry::Global().Find("LevelGem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->type, std::type_index(typeid(Gem)));
  // The class name is not a second key when a type was registered under another name.
  EXPECT_EQ(TypeRegistry::Global().Find("Gem"), nullptr);
  EXPECT_EQ(TypeRegistry::Global().Find("Nothing"), nullptr);
  // Other types are registered as well, so the list is searched for this one and its length is not
  // checked.
  bool listed = false;
  for (const TypeInfo* t : TypeRegistry::Global().All()) listed = listed || t == &info;
  EXPECT_TRUE(listed);
}

TEST_F(TypeRegistryTest, ComponentsAreAddedByTheirRegisteredType) {
  const TypeInfo* gem = TypeRegistry::Global().Find("LevelGem");
  Component* c = o->AddComponent(*gem);
  // The call returns a plain Component pointer, so the cast proves that a real Gem was built.
  ASSERT_NE(dynamic_cast<Gem*>(c), nullptr);
  EXPECT_EQ(&c->typeInfo(), gem);
  EXPECT_EQ(o->GetComponent(*gem), c);
}

TEST_F(TypeRegistryTest, NumbersBoolsTextsAndEnumsAreSetByName) {
  EXPECT_EQ(Set("count", 7), "");
  EXPECT_EQ(Set("speed", 2.5), "");
  EXPECT_EQ(Set("ratio", 3), "") << "an integer is a fine number";
  EXPECT_EQ(Set("enabledFlag", true), "");
  EXPECT_EQ(Set("title", "Cat Main GamePlay"), "");
  EXPECT_EQ(Set("mode", 2), "");
  EXPECT_EQ(s->count, 7);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_DOUBLE_EQ(s->ratio, 3.0);
  EXPECT_TRUE(s->enabledFlag);
  EXPECT_EQ(s->title, "Cat Main GamePlay");
  EXPECT_EQ(s->mode, Mode::Hard);
  // Reading goes through the same Value form as writing, so an enum comes back as its integer.
  EXPECT_TRUE(Get("count").Equals(Value(7)));
  EXPECT_TRUE(Get("mode").Equals(Value(2)));
  EXPECT_EQ(Get("title").AsText(), "Cat Main GamePlay");
}

TEST_F(TypeRegistryTest, VectorsAndColoursAreSetByName) {
  EXPECT_EQ(Set("size", Vec2(1, 2)), "");
  EXPECT_EQ(Set("offset", Vec3(1, 2, 3)), "");
  // A colour travels as a 4-vector in both directions.
  EXPECT_EQ(Set("tint", Vec4(1, 0.5f, 0.25f, 0.5f)), "");
  EXPECT_EQ(s->size, Vec2(1, 2));
  EXPECT_EQ(s->offset, Vec3(1, 2, 3));
  // The extra parentheses keep the commas of the braced Color from being taken as further macro
  // arguments.
  EXPECT_EQ(s->tint, (Color{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_TRUE(Get("tint").Equals(Value(Vec4(1, 0.5f, 0.25f, 0.5f))));
}

TEST_F(TypeRegistryTest, AValueOfTheWrongKindIsRefusedWithTheReason) {
  // Kinds convert in few cases: an integer is accepted for a float or double field but not for a
  // bool.
  EXPECT_EQ(Set("enabledFlag", 1), "expected a bool, got an integer");
  EXPECT_EQ(Set("count", "seven"), "expected an integer, got a text");
  EXPECT_EQ(Set("offset", Vec2(1, 2)), "expected a 3-vector, got a 2-vector");
  EXPECT_EQ(Set("tint", Vec3(1, 1, 1)), "expected a colour or 4-vector, got a 3-vector");
  EXPECT_EQ(Set("title", 5), "expected a text, got an integer");
  // Too big for an int: refused rather than wrapped round.
  EXPECT_EQ(Set("count", 5000000000LL), "out of range: 5000000000 does not fit an integer");
  // The lower end is checked as well: a 32-bit int stops at -2147483648. The enum goes through the
  // same range check as the int.
  EXPECT_EQ(Set("mode", -3000000000LL), "out of range: -3000000000 does not fit an integer");
  // Refused values left the fields at their defaults.
  EXPECT_EQ(s->count, 0);
  EXPECT_EQ(s->mode, Mode::Easy);
  EXPECT_FALSE(s->enabledFlag);
}

TEST_F(TypeRegistryTest, ReferencesToObjectsAndComponentsAreSetByName) {
  GameObject* door = world.CreateObject("Door");
  Target* target = door->AddComponent<Target>();
  EXPECT_EQ(Set("door", Value(Ref<GameObject>(door))), "");
  EXPECT_EQ(s->door.get(), door);
  // Passed as a reference to the base class Component; the field checks at run time that it is a
  // Target.
  EXPECT_EQ(Set("target", Value(Ref<Component>(target))), "");
  EXPECT_EQ(s->target.get(), target);
  EXPECT_EQ(Set("door", Value(Ref<Component>(target))), "") << "a component stands for its object";
  EXPECT_EQ(s->door.get(), door);
  // The kind is right but the type is not: this component is a Settings.
  EXPECT_EQ(Set("target", Value(Ref<Component>(s))), "the component is not a Target");
  // The conversion goes one way. A component can stand for its object, but an object is not
  // searched for a component by set; pick below does that.
  EXPECT_EQ(Set("target", Value(Ref<GameObject>(door))), "expected a component reference, got an object reference");
  // An empty Value clears the reference and counts as success.
  EXPECT_EQ(Set("target", Value()), "");
  EXPECT_FALSE(s->target);
  // Data that names an object for a component field: the field type picks the component on it.
  const FieldInfo* f = info.FindField("target");
  EXPECT_EQ(f->type.kind, Value::Kind::Component);
  EXPECT_EQ(f->type.refType, "Target");
  EXPECT_EQ(f->type.pick(*door), target);
  // An object without a Target gives nullptr, so a caller of pick has to check the result.
  EXPECT_EQ(f->type.pick(*o), nullptr);
  // A cleared reference may be read back as none or as an empty component reference; both are
  // accepted.
  EXPECT_TRUE(Get("target").IsNone() || !Get("target").AsComponent());
}

TEST_F(TypeRegistryTest, AssetReferencesAcceptOnlyTheirKind) {
  auto material = std::make_shared<Material>("Cat");
  auto texture = std::make_shared<Texture>("Fur");
  // Cast to the base class Asset first, so the field has to find out for itself that the asset is
  // a Material.
  EXPECT_EQ(Set("material", Value(std::static_pointer_cast<Asset>(material))), "");
  EXPECT_EQ(s->material, material);
  EXPECT_EQ(Set("material", Value(std::static_pointer_cast<Asset>(texture))), "the asset is not a Material");
  const FieldInfo* f = info.FindField("material");
  EXPECT_EQ(f->type.refType, "Material");
  // The same check without setting anything, for a caller that wants to know beforehand.
  EXPECT_TRUE(f->type.acceptsAsset(*material));
  EXPECT_FALSE(f->type.acceptsAsset(*texture));
}

TEST_F(TypeRegistryTest, ListsOfValuesAndReferencesAreSetByName) {
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  Target* ta = a->AddComponent<Target>();
  EXPECT_EQ(Set("levels", Value(Value::List{1, 2, 3})), "");
  EXPECT_THAT(s->levels, ElementsAre(1, 2, 3));
  EXPECT_EQ(Set("names", Value(Value::List{"x", "y"})), "");
  EXPECT_THAT(s->names, ElementsAre("x", "y"));
  EXPECT_EQ(Set("spots", Value(Value::List{Value(Ref<GameObject>(a)), Value(Ref<GameObject>(b))})), "");
  ASSERT_EQ(s->spots.size(), 2u);
  EXPECT_EQ(s->spots[1].get(), b);
  EXPECT_EQ(Set("targets", Value(Value::List{Value(Ref<Component>(ta))})), "");
  EXPECT_EQ(s->targets.at(0).get(), ta);
  // The message starts with the index of the bad element, counted from 0.
  EXPECT_EQ(Set("levels", Value(Value::List{1, "two"})), "[1]: expected an integer, got a text");
  // The elements are checked before the field changes. Without that the valid first element would
  // have been stored and 2 and 3 lost.
  EXPECT_THAT(s->levels, ElementsAre(1, 2, 3)) << "a refused list leaves the field as it was";
  // A single value is not turned into a list of one.
  EXPECT_EQ(Set("levels", 5), "expected a list, got an integer");
  const FieldInfo* f = info.FindField("targets");
  // Stops here if the element type is missing, since the next line reads through it.
  ASSERT_TRUE(f->type.element);
  EXPECT_EQ(f->type.element->kind, Value::Kind::Component);
  Value back = Get("spots");
  ASSERT_EQ(back.kind(), Value::Kind::List);
  EXPECT_EQ(back.AsList()[0].AsObject().get(), a);
}

TEST_F(TypeRegistryTest, FieldsCarryTheGroupLabelTheyAreListedUnder) {
  EXPECT_EQ(info.FindField("count")->group, "");
  EXPECT_EQ(info.FindField("tint")->group, "Looks");
  EXPECT_EQ(info.FindField("offset")->group, "Looks");
  EXPECT_EQ(info.FindField("ratio")->group, "Game Setting");
  // Registered in a separate statement after "Game Setting" and still under that label.
  EXPECT_EQ(info.FindField("mode")->group, "Game Setting");
  EXPECT_EQ(info.FindField("door")->group, "References");
  EXPECT_EQ(info.FindField("names")->group, "References");
  EXPECT_EQ(info.FindField("nope"), nullptr);
}

TEST_F(TypeRegistryTest, OperationsAreCalledByNameWithTheirArgumentKinds) {
  GameObject* spot = world.CreateObject("Spot");
  Call("Reset");
  Call("SelectModeBtn", 2);
  Call("SetVolume", 0.5);
  Call("SettingStatus", true);
  Call("OpenURL", "https://example.com/cat");
  Call("Show", "hello");
  Call("Place", Value(Ref<GameObject>(spot)));
  // A component given for an object argument becomes its object, here O.
  Call("Place", Value(Ref<Component>(s)));
  Call("Score");
  // Nine calls leave eight entries, because Score writes none.
  EXPECT_THAT(s->calls, ElementsAre("Reset()", "SelectModeBtn(2)", "SetVolume(0.5)", "SettingStatus(true)",
                                    "OpenURL(https://example.com/cat)", "Show(hello)", "Place(Spot)", "Place(O)"));
  EXPECT_EQ(info.FindOperation("Reset")->arg, ArgKind::None);
  EXPECT_EQ(info.FindOperation("SelectModeBtn")->arg, ArgKind::Int);
  EXPECT_EQ(info.FindOperation("SetVolume")->arg, ArgKind::Float);
  EXPECT_EQ(info.FindOperation("SettingStatus")->arg, ArgKind::Bool);
  EXPECT_EQ(info.FindOperation("OpenURL")->arg, ArgKind::Text);
  EXPECT_EQ(info.FindOperation("Place")->arg, ArgKind::Object);
  EXPECT_EQ(ArgKindName(ArgKind::Object), "object");
  EXPECT_EQ(info.FindOperation("Nope"), nullptr);
}

TEST_F(TypeRegistryTest, AnArgumentOfTheWrongKindArrivesAsTheKindsEmptyValue) {
  // A field refuses a wrong kind with a message, but an operation still runs and gets 0, false or
  // null. The double 2.9 is a number, so it is not emptied but cut down to 2.
  Call("SelectModeBtn", "two");
  Call("SettingStatus", 1);
  Call("Place", 3);
  Call("SelectModeBtn", 2.9);
  EXPECT_THAT(s->calls, ElementsAre("SelectModeBtn(0)", "SettingStatus(false)", "Place(null)", "SelectModeBtn(2)"));
}

TEST_F(TypeRegistryTest, ADerivedTypeHasItsBasesMembersAndIsFoundAsTheBase) {
  const TypeInfo* item = TypeRegistry::Global().Find("Item");
  const TypeInfo* gem = TypeRegistry::Global().Find("LevelGem");
  ASSERT_TRUE(item && gem);
  EXPECT_EQ(gem->Base(), item);
  EXPECT_TRUE(gem->IsA(*item));
  // The relation goes one way: a Gem is an Item, not the reverse.
  EXPECT_FALSE(item->IsA(*gem));
  Gem* g = world.CreateObject("G")->AddComponent<Gem>();
  // The accessors of Item's field work on a Gem when looked up through the derived type.
  EXPECT_EQ(gem->FindField("value")->set(*g, 4), "");
  EXPECT_EQ(g->value, 4);
  gem->FindOperation("Pick")->invoke(*g, {});
  EXPECT_TRUE(g->picked);
  std::vector<std::string> names;
  for (const FieldInfo* f : gem->AllFields()) names.push_back(f->name);
  EXPECT_THAT(names, ElementsAre("value", "shine")) << "the base's fields first";
  // Asking for the base finds the derived component, on one object and across the world, by
  // TypeInfo or by template. This Gem is the only Item in the world, so the answer is clear.
  EXPECT_EQ(g->gameObject().GetComponent(*item), g);
  EXPECT_EQ(world.FindObjectOfType(*item), g);
  EXPECT_EQ(world.FindObjectOfType<Item>(), g);
}

TEST_F(TypeRegistryTest, ValuesCompareLooselyAndPrintReadably) {
  // Integers and floating numbers compare by value, while a number and a text differ even if they
  // read the same. Lists apply the same rule element by element.
  EXPECT_TRUE(Value(2).Equals(Value(2.0)));
  EXPECT_FALSE(Value(2).Equals(Value("2")));
  EXPECT_TRUE(Value(Value::List{1, "a"}).Equals(Value(Value::List{1.0, "a"})));
  EXPECT_EQ(Value(3).ToString(), "3");
  EXPECT_EQ(Value(true).ToString(), "true");
  // Texts are quoted, so that the text "3" cannot be confused with the number 3.
  EXPECT_EQ(Value("x").ToString(), "\"x\"");
  EXPECT_EQ(Value(Ref<GameObject>(o)).ToString(), "object O");
  EXPECT_EQ(Value(Ref<Component>(s)).ToString(), "Settings on O");
  EXPECT_EQ(Value(Value::List{1, 2}).ToString(), "[1, 2]");
  EXPECT_EQ(Value().ToString(), "none");
}

}  // namespace
}  // namespace coretest
