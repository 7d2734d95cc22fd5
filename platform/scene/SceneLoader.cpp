/*
 * Builds game objects from scene and template documents, in two passes. The first walks the JSON,
 * creates objects and components, records their ids and queues the field values; the second,
 * SetFields, converts and sets those values once every id is known. A placed template is built by
 * the same recursion but with a Scope of its own, so its ids stay apart from those of the document
 * that places it. Errors travel as a thrown Failure up to BuildOrUndo, which destroys what was
 * built and returns a LoadError. LoadSceneDocument also stages the assets in a copy, so a failed
 * load leaves the world's store alone.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/AssetKinds.h"
#include "platform/scene/Json.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

namespace platform {
namespace {

using nlohmann::json;

// Deep hierarchies are legal but a document nested this far is broken (and would exhaust the stack).
constexpr int kMaxDepth = 200;

// What an id stands for. For an object's id the component is null; for a component's id both are
// set, so the owner can still be reached from it.
struct Target {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

// The ids of one document, or of one placed template: references resolve inside it.
struct Scope {
  std::string file;
  std::string context;
  // Besides a document's own ids this holds those of templates placed in it, under names such as
  // "car/wheel".
  std::unordered_map<std::string, Target> ids;
};

// A JSON path as a chain of parts, made into text only for a message. Parts live in the builder's
// store for the whole load, so pending fields can keep theirs.
struct JsonPath {
  // The parent is null for a part at the top of the document. Keys are views, so the text behind
  // them has to outlive the path: it is a literal or a key inside a document that is still loaded.
  const JsonPath* parent = nullptr;
  std::string_view key;  // unused when index >= 0
  long index = -1;

  std::string Text() const {
    std::vector<const JsonPath*> parts;
    // The chain runs from the leaf to the top, so it is gathered first and written in reverse: the
    // parts "name", 2, "objects" come out as "objects[2].name".
    for (const JsonPath* p = this; p; p = p->parent) parts.push_back(p);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if ((*it)->index >= 0) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + text at -O3.
        out += '[';
        out += std::to_string((*it)->index);
        out += ']';
      } else {
        if (!out.empty()) out += ".";
        out += (*it)->key;
      }
    }
    return out;
  }
};

// A null path means the document itself and gives an empty text.
std::string Text(const JsonPath* path) { return path ? path->Text() : std::string(); }

// A field value waits until every object of the document exists, so references may point forward.
struct PendingField {
  // None of these pointers own anything. The builder's deques hold the scope and the path,
  // templates_ holds a template's JSON, and the caller's document must stay alive until SetFields
  // has run.
  Component* component;
  const FieldInfo* field;
  const json* value;
  const Scope* scope;
  const JsonPath* path;
};

// Not derived from std::exception, so BuildOrUndo can tell an error that knows its place from one
// that merely has a text.
class Failure {
 public:
  explicit Failure(LoadError e) : error(std::move(e)) {}
  LoadError error;
};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// The table is a static inside the function, so it exists from the first call on and checks can be
// registered while other files' globals are still being set up.
std::map<std::pair<std::string, std::string>, FieldCheck, std::less<>>& FieldChecks() {
  static std::map<std::pair<std::string, std::string>, FieldCheck, std::less<>> checks;
  return checks;
}

std::string RunFieldCheck(Component& c, const FieldInfo& field, World& world) {
  auto& checks = FieldChecks();
  // Leaves before the lookup key is put together, which would copy two strings for each field that
  // is set.
  if (checks.empty()) return {};
  auto it = checks.find(std::make_pair(c.typeInfo().name, field.name));
  return it == checks.end() ? std::string() : it->second(c, world);
}

// Holds the state of a single load. BuildObject and BuildPlacement call each other to walk the
// tree and fill scopes_, built_ and pending_; SetFields has to come after the last of them, since
// it resolves ids from the finished scopes.
class Builder {
 public:
  Builder(World& world, const LoadOptions& options, AssetStore& assets)
      : world_(world), options_(options), assets_(assets) {}

  // Throws Failure inside; the public entry points turn it into a value.
  GameObject* BuildObject(const json& o, Scope& scope, const JsonPath* path, GameObject* parent, int depth);
  void LoadAssets(const json& doc, const Scope& scope);
  void SetFields();
  void DestroyBuilt();
  Scope& NewScope(std::string file, std::string context) {
    // A deque keeps references to its elements valid when it grows at the end. Callers hold on to
    // the returned scope while nested placements add more, and pending fields point to it later.
    scopes_.push_back(Scope{std::move(file), std::move(context), {}});
    return scopes_.back();
  }
  size_t objectCount() const { return built_.size(); }
  // Path parts, kept for the whole load.
  const JsonPath* K(const JsonPath* parent, std::string_view key) {
    // The address must stay valid for child parts and pending fields, which a deque guarantees
    // here and a vector would not.
    paths_.push_back(JsonPath{parent, key, -1});
    return &paths_.back();
  }
  const JsonPath* I(const JsonPath* parent, size_t index) {
    paths_.push_back(JsonPath{parent, {}, static_cast<long>(index)});
    return &paths_.back();
  }

 private:
  [[noreturn]] void Fail(const Scope& scope, const JsonPath* path, std::string reason) {
    // The path becomes text at this point and not before, so a load without errors never pays for
    // it. The scope adds the file and, inside a template, where it was placed.
    throw Failure(LoadError{scope.file, Text(path), std::move(reason), scope.context});
  }
  void CheckKeys(const json& o, std::initializer_list<std::string_view> keys, const Scope& scope, const JsonPath* path);
  GameObject* BuildPlacement(const json& o, Scope& scope, const JsonPath* path, GameObject* parent, int depth);
  // Name, tag, layer, active, transform and fields on an object, in a scene or as an override.
  void ApplyProperties(GameObject& object, const json& o, const Scope& scope, const JsonPath* path);
  void ApplyTransform(GameObject& object, const json& t, const Scope& scope, const JsonPath* path);
  void AddComponents(GameObject& object, const json& list, Scope& scope, const JsonPath* path);
  void QueueFieldOverrides(GameObject& object, const json& fields, const Scope& scope, const JsonPath* path);
  void QueueField(Component& c, const std::string& name, const json& value, const Scope& scope, const JsonPath* path);
  void AddId(Scope& scope, const std::string& id, Target target, const JsonPath* path);
  Target Resolve(const json& ref, const Scope& scope, std::string& error) const;
  Value ToValue(const json& v, const FieldType& type, const Scope& scope, std::string& error) const;
  Value CallbacksToValue(const json& v, const Scope& scope, std::string& error) const;
  Value PlainArgument(const json& v, const Scope& scope, std::string& error) const;

  World& world_;
  const LoadOptions& options_;
  AssetStore& assets_;
  std::deque<Scope> scopes_;
  std::vector<std::shared_ptr<const json>> templates_;  // kept alive for the pending fields
  std::vector<std::string> placing_;                    // template paths being expanded, for cycles
  // Every object made by this load, in order of creation, so parents stand before their children.
  // DestroyBuilt walks it backwards.
  std::vector<Ref<GameObject>> built_;
  std::vector<PendingField> pending_;
  std::deque<JsonPath> paths_;
};

// Unknown keys are errors, so a misspelt "postion" stops the load with its path instead of being
// silently ignored.
void Builder::CheckKeys(const json& o, std::initializer_list<std::string_view> keys, const Scope& scope,
                        const JsonPath* path) {
  for (auto& [key, value] : o.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(scope, K(path, key), "unknown key " + Quoted(key));
  }
}

void Builder::LoadAssets(const json& doc, const Scope& scope) {
  auto it = doc.find("assets");
  if (it == doc.end()) return;
  // Assets of the scene and of its templates go into one store, and all of them are there before
  // SetFields runs. A field may therefore name an asset that comes from a template placed further
  // down.
  auto loaded = LoadAssetSection(*it, assets_, scope.file, "assets");
  if (!loaded) {
    LoadError e = loaded.error();
    // LoadAssetSection is given the file but not the placement, so the context is added here.
    e.context = scope.context;
    throw Failure(std::move(e));
  }
}

void Builder::AddId(Scope& scope, const std::string& id, Target target, const JsonPath* path) {
  if (id.empty()) Fail(scope, path, "an id must not be empty");
  // emplace does not replace an existing entry, so the first owner keeps the id and the second one
  // is reported.
  if (!scope.ids.emplace(id, target).second) Fail(scope, path, "duplicate id " + Quoted(id));
}

GameObject* Builder::BuildObject(const json& o, Scope& scope, const JsonPath* path, GameObject* parent, int depth) {
  // Placements pass depth + 1 as well, so the limit covers nesting through templates. Roots start
  // at 0, which makes depth 200 the last one accepted.
  if (depth > kMaxDepth) Fail(scope, path, "objects nested deeper than " + std::to_string(kMaxDepth));
  if (!o.is_object()) Fail(scope, path, "expected an object, got " + std::string(JsonKindName(o)));
  if (o.contains("template")) return BuildPlacement(o, scope, path, parent, depth);
  CheckKeys(o, {"id", "name", "tag", "layer", "active", "transform", "components", "children"}, scope, path);

  std::string name = "GameObject";
  if (auto it = o.find("name"); it != o.end()) {
    if (!it->is_string()) Fail(scope, K(path, "name"), "expected a text, got " + std::string(JsonKindName(*it)));
    name = it->get<std::string>();
  }
  GameObject* object = world_.CreateObject(std::move(name), parent);
  // Recorded right after creation and before anything that can fail, so a bad key further on still
  // gets this object destroyed.
  built_.emplace_back(object);
  if (auto it = o.find("id"); it != o.end()) {
    if (!it->is_string()) Fail(scope, K(path, "id"), "expected a text, got " + std::string(JsonKindName(*it)));
    AddId(scope, it->get<std::string>(), Target{object, nullptr}, K(path, "id"));
  }
  ApplyProperties(*object, o, scope, path);
  if (auto it = o.find("components"); it != o.end()) AddComponents(*object, *it, scope, K(path, "components"));
  if (auto it = o.find("children"); it != o.end()) {
    const JsonPath* at = K(path, "children");
    if (!it->is_array()) Fail(scope, at, "expected an array, got " + std::string(JsonKindName(*it)));
    for (size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], scope, I(at, i), object, depth + 1);
  }
  return object;
}

void Builder::ApplyProperties(GameObject& object, const json& o, const Scope& scope, const JsonPath* path) {
  // Used for new objects, placements and overrides alike. A key that is absent changes nothing,
  // which is what lets an override touch the layer and leave the template's tag as it was.
  if (auto it = o.find("name"); it != o.end()) {
    if (!it->is_string()) Fail(scope, K(path, "name"), "expected a text, got " + std::string(JsonKindName(*it)));
    object.SetName(it->get<std::string>());
  }
  if (auto it = o.find("tag"); it != o.end()) {
    const JsonPath* at = K(path, "tag");
    if (!it->is_string()) Fail(scope, at, "expected a text, got " + std::string(JsonKindName(*it)));
    std::string tag = it->get<std::string>();
    // Without a tag list any tag is accepted.
    if (options_.tags && std::find(options_.tags->begin(), options_.tags->end(), tag) == options_.tags->end())
      Fail(scope, at, "unknown tag " + Quoted(tag));
    object.SetTag(std::move(tag));
  }
  if (auto it = o.find("layer"); it != o.end()) {
    const JsonPath* at = K(path, "layer");
    if (it->is_string()) {
      int layer = world_.layers().NameToLayer(it->get<std::string>());
      if (layer < 0) Fail(scope, at, "unknown layer " + Quoted(it->get<std::string>()));
      object.SetLayer(layer);
    } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32) {
      object.SetLayer(it->get<int>());
    } else {
      Fail(scope, at, "expected a layer name or a number 0..31, got " + std::string(JsonKindName(*it)));
    }
  }
  if (auto it = o.find("active"); it != o.end()) {
    if (!it->is_boolean()) Fail(scope, K(path, "active"), "expected a bool, got " + std::string(JsonKindName(*it)));
    object.SetActive(it->get<bool>());
  }
  if (auto it = o.find("transform"); it != o.end()) ApplyTransform(object, *it, scope, K(path, "transform"));
}

void Builder::ApplyTransform(GameObject& object, const json& t, const Scope& scope, const JsonPath* path) {
  if (!t.is_object()) Fail(scope, path, "expected an object, got " + std::string(JsonKindName(t)));
  CheckKeys(t, {"position", "rotation", "scale"}, scope, path);
  float v[3];
  // The three parts are independent: a placement that gives just a position keeps the template's
  // rotation and scale.
  if (auto it = t.find("position"); it != t.end()) {
    if (!JsonNumbers(*it, 3, v)) Fail(scope, K(path, "position"), "expected [x, y, z]");
    object.transform().SetLocalPosition({v[0], v[1], v[2]});
  }
  if (auto it = t.find("rotation"); it != t.end()) {
    if (!JsonNumbers(*it, 3, v)) Fail(scope, K(path, "rotation"), "expected Euler degrees [x, y, z]");
    object.transform().SetLocalEulerAngles({v[0], v[1], v[2]});
  }
  if (auto it = t.find("scale"); it != t.end()) {
    if (!JsonNumbers(*it, 3, v)) Fail(scope, K(path, "scale"), "expected [x, y, z]");
    object.transform().SetLocalScale({v[0], v[1], v[2]});
  }
}

void Builder::AddComponents(GameObject& object, const json& list, Scope& scope, const JsonPath* path) {
  if (!list.is_array()) Fail(scope, path, "expected an array, got " + std::string(JsonKindName(list)));
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const JsonPath* at = I(path, i);
    // Ids and the enabled flag take effect straight away, while fields are only queued, because
    // their values may refer to objects that come later in the document.
    if (!c.is_object()) Fail(scope, at, "expected a component object, got " + std::string(JsonKindName(c)));
    CheckKeys(c, {"type", "id", "enabled", "fields"}, scope, at);
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) Fail(scope, K(at, "type"), "a component needs a type");
    const TypeInfo* info = TypeRegistry::Global().Find(type->get<std::string>());
    if (!info) Fail(scope, K(at, "type"), "unknown component type " + Quoted(type->get<std::string>()));
    Component* component = object.AddComponent(*info);
    if (!component) Fail(scope, K(at, "type"), info->name + " cannot be added to an object");
    if (auto it = c.find("id"); it != c.end()) {
      if (!it->is_string()) Fail(scope, K(at, "id"), "expected a text, got " + std::string(JsonKindName(*it)));
      AddId(scope, it->get<std::string>(), Target{&object, component}, K(at, "id"));
    }
    if (auto it = c.find("enabled"); it != c.end()) {
      if (!it->is_boolean()) Fail(scope, K(at, "enabled"), "expected a bool, got " + std::string(JsonKindName(*it)));
      component->SetEnabled(it->get<bool>());
    }
    if (auto it = c.find("fields"); it != c.end()) {
      const JsonPath* fieldsAt = K(at, "fields");
      if (!it->is_object()) Fail(scope, fieldsAt, "expected an object of fields, got " + std::string(JsonKindName(*it)));
      for (auto f = it->begin(); f != it->end(); ++f) QueueField(*component, f.key(), *f, scope, K(fieldsAt, f.key()));
    }
  }
}

void Builder::QueueField(Component& c, const std::string& name, const json& value, const Scope& scope,
                         const JsonPath* path) {
  // The name is checked now and the value later, in SetFields. The queue keeps its order, so for a
  // template with speed 3 and a placement with speed 5 both are set and 5 stays. Both values must
  // be valid, even the one that is overridden.
  const FieldInfo* field = c.typeInfo().FindField(name);
  if (!field) Fail(scope, path, "unknown field " + Quoted(name) + " of " + c.typeInfo().name);
  pending_.push_back(PendingField{&c, field, &value, &scope, path});
}

void Builder::QueueFieldOverrides(GameObject& object, const json& fields, const Scope& scope, const JsonPath* path) {
  if (!fields.is_object()) Fail(scope, path, "expected {\"Type\": {\"field\": value}}, got " + std::string(JsonKindName(fields)));
  for (auto entry = fields.begin(); entry != fields.end(); ++entry) {
    const std::string& typeName = entry.key();
    const json& values = *entry;
    const JsonPath* at = K(path, typeName);
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (!info) Fail(scope, at, "unknown component type " + Quoted(typeName));
    // Overrides address a component by type, and one component is taken per type, so the object
    // must already have it; an override never adds one.
    Component* c = object.GetComponent(*info);
    if (!c) Fail(scope, at, "the object " + Quoted(object.name()) + " has no " + typeName);
    if (!values.is_object()) Fail(scope, at, "expected an object of fields, got " + std::string(JsonKindName(values)));
    for (auto f = values.begin(); f != values.end(); ++f) QueueField(*c, f.key(), *f, scope, K(at, f.key()));
  }
}

GameObject* Builder::BuildPlacement(const json& o, Scope& scope, const JsonPath* path, GameObject* parent, int depth) {
  // A placement may not list "components" or "children"; those come from the template.
  CheckKeys(o, {"template", "id", "name", "tag", "layer", "active", "transform", "fields", "overrides"}, scope, path);
  const json& t = o["template"];
  if (!t.is_string() || t.get<std::string>().empty()) Fail(scope, K(path, "template"), "expected a resource path");
  const std::string resource = t.get<std::string>();
  if (!options_.templates) Fail(scope, K(path, "template"), "templates cannot be placed here");
  // placing_ holds the templates that are being expanded at this moment. If a places b and b
  // places a, the message ends in "a -> b -> a". Placing one template twice side by side is fine,
  // since it is popped after each build.
  if (std::find(placing_.begin(), placing_.end(), resource) != placing_.end()) {
    std::string chain;
    for (auto& p : placing_) chain += p + " -> ";
    Fail(scope, K(path, "template"), "cycle in templates: " + chain + resource);
  }
  auto doc = options_.templates(resource);
  if (!doc) {
    LoadError e = doc.error();
    // An error that names no file is pinned to the placement that asked for the template.
    if (e.file.empty()) {
      e.file = scope.file;
      e.path = K(path, "template")->Text();
    }
    e.context = "placed by " + scope.file + ": " + Text(path) + (scope.context.empty() ? "" : "; " + scope.context);
    throw Failure(std::move(e));
  }
  // Queued fields and path keys point into this document until SetFields is done, so the builder
  // keeps its own share of it.
  templates_.push_back(doc->document);
  const json& tdoc = *doc->document;
  // Each placement gets a fresh scope, so the same template can be placed many times without its
  // ids clashing. The context grows from the inside out: the nearest placement comes first, then
  // the ones around it after "; ".
  Scope& inner = NewScope(doc->file, "placed by " + scope.file + ": " + Text(path) +
                                         (scope.context.empty() ? "" : "; " + scope.context));
  if (!tdoc.is_object()) Fail(inner, nullptr, "a template is an object with a \"root\"");
  CheckKeys(tdoc, {"description", "assets", "root"}, inner, nullptr);
  if (!tdoc.contains("root")) Fail(inner, nullptr, "a template needs a \"root\" object");
  LoadAssets(tdoc, inner);

  placing_.push_back(resource);
  GameObject* root = BuildObject(tdoc["root"], inner, K(nullptr, "root"), parent, depth + 1);
  placing_.pop_back();

  // The placement's own keys override the template root; "overrides" reach objects inside by id.
  ApplyProperties(*root, o, scope, path);
  // The outer scope is passed on, not the inner one, so references in these values are looked up
  // among the ids of the placing document. They are queued after the template's own fields and so
  // win over them.
  if (auto it = o.find("fields"); it != o.end()) QueueFieldOverrides(*root, *it, scope, K(path, "fields"));
  if (auto it = o.find("overrides"); it != o.end()) {
    const JsonPath* at = K(path, "overrides");
    if (!it->is_object()) Fail(scope, at, "expected an object of ids inside the template");
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      const std::string& id = entry.key();
      const json& props = *entry;
      const JsonPath* idAt = K(at, id);
      // Nested placements have put their ids into the inner scope too, so a key like "wheel/bolt"
      // reaches an object two templates deep.
      auto found = inner.ids.find(id);
      if (found == inner.ids.end()) Fail(scope, idAt, "dangling reference: no " + Quoted(id) + " in " + inner.file);
      if (found->second.component) Fail(scope, idAt, Quoted(id) + " names a component; overrides apply to objects");
      if (!props.is_object()) Fail(scope, idAt, "expected an object, got " + std::string(JsonKindName(props)));
      CheckKeys(props, {"name", "tag", "layer", "active", "transform", "fields"}, scope, idAt);
      ApplyProperties(*found->second.object, props, scope, idAt);
      if (auto f = props.find("fields"); f != props.end())
        QueueFieldOverrides(*found->second.object, *f, scope, K(idAt, "fields"));
    }
  }
  // Without an id here, nothing inside the template can be referred to from the placing document.
  // With the id "car", an inner "wheel" becomes "car/wheel", and one level further out it gets
  // another prefix in the same way.
  if (auto it = o.find("id"); it != o.end()) {
    if (!it->is_string()) Fail(scope, K(path, "id"), "expected a text, got " + std::string(JsonKindName(*it)));
    const std::string id = it->get<std::string>();
    AddId(scope, id, Target{root, nullptr}, K(path, "id"));
    // Objects inside a placed template are reachable from outside as "placementId/innerId".
    for (auto& [innerId, target] : inner.ids) AddId(scope, id + "/" + innerId, target, K(path, "id"));
  }
  return root;
}

Target Builder::Resolve(const json& ref, const Scope& scope, std::string& error) const {
  if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
    error = "expected {\"ref\": \"id\"}, got " + std::string(JsonKindName(ref));
    return {};
  }
  // A misspelt "component" would otherwise be overlooked and the reference would quietly mean the
  // object.
  for (auto& [key, value] : ref.items())
    if (key != "ref" && key != "component") {
      error = "unknown key " + Quoted(key) + " in a reference";
      return {};
    }
  const std::string id = ref["ref"].get<std::string>();
  auto it = scope.ids.find(id);
  if (it == scope.ids.end()) {
    error = "dangling reference " + Quoted(id) + ": no such id in " + scope.file;
    return {};
  }
  // A copy, so choosing another component below does not change what the id stands for in the
  // scope.
  Target target = it->second;
  if (auto c = ref.find("component"); c != ref.end()) {
    if (!c->is_string()) {
      error = "component: expected a type name";
      return {};
    }
    const TypeInfo* info = TypeRegistry::Global().Find(c->get<std::string>());
    if (!info) {
      error = "unknown component type " + Quoted(c->get<std::string>());
      return {};
    }
    // The search starts from the owning object, so "component" also works when the id names a
    // different component on it.
    target.component = target.object->GetComponent(*info);
    if (!target.component) {
      error = "the object " + Quoted(id) + " has no " + info->name;
      return {};
    }
  }
  return target;
}

Value Builder::PlainArgument(const json& v, const Scope& scope, std::string& error) const {
  if (v.is_null()) return {};
  if (v.is_boolean()) return Value(v.get<bool>());
  // Integers are tested first because is_number is true for them as well, and they would otherwise
  // turn into doubles.
  if (v.is_number_integer()) return Value(v.get<long long>());
  if (v.is_number()) return Value(v.get<double>());
  if (v.is_string()) return Value(v.get<std::string>());
  if (v.is_object()) {
    Target t = Resolve(v, scope, error);
    if (!error.empty()) return {};
    return t.component ? Value(Ref<Component>(t.component)) : Value(Ref<GameObject>(t.object));
  }
  error = "an argument is a number, bool, text or {\"ref\": \"id\"}";
  return {};
}

// Converts a list of calls such as [{"ref": "door"}, "Open"] into a list of [target, operation,
// argument], with "event" as a fourth part when given. Operation and argument are checked against
// the type's own description, so a bad call is an error at load and not when it is made.
Value Builder::CallbacksToValue(const json& v, const Scope& scope, std::string& error) const {
  if (!v.is_array()) {
    error = "expected a list of calls [target, \"Operation\", argument?, \"event\"?], got " + std::string(JsonKindName(v));
    return {};
  }
  Value::List calls;
  for (size_t i = 0; i < v.size(); ++i) {
    const json& call = v[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!call.is_array() || call.size() < 2 || call.size() > 4 || !call[1].is_string()) {
      error = at + ": a call is [{\"ref\": \"id\"}, \"Operation\", argument?, \"event\"?]";
      return {};
    }
    Target target = Resolve(call[0], scope, error);
    if (!error.empty()) {
      error = at + ": " + error;
      return {};
    }
    const std::string op = call[1].get<std::string>();
    const OperationInfo* info = nullptr;
    // SetActive belongs to the object itself, so it needs no component and info stays null. For
    // other operations the first component that has the name is taken; to choose between two, the
    // reference has to name the component.
    if (!target.component && op != "SetActive") {
      // An object target means the component on it that has the operation.
      for (auto& c : target.object->components())
        if ((info = c->typeInfo().FindOperation(op))) {
          target.component = c.get();
          break;
        }
      if (!target.component) {
        error = at + ": nothing on " + Quoted(target.object->name()) + " has the operation " + Quoted(op);
        return {};
      }
    } else if (target.component) {
      info = target.component->typeInfo().FindOperation(op);
      if (!info) {
        error = at + ": " + target.component->typeInfo().name + " has no operation " + Quoted(op);
        return {};
      }
    }
    bool fromEvent = false;
    if (call.size() == 4) {
      if (call[3] != "event") {
        error = at + ": the fourth part of a call can only be \"event\"";
        return {};
      }
      fromEvent = true;
    }
    Value arg;
    if (call.size() >= 3) {
      arg = PlainArgument(call[2], scope, error);
      if (!error.empty()) {
        error = at + ": " + error;
        return {};
      }
    }
    ArgKind want = info ? info->arg : ArgKind::Bool;  // SetActive takes a bool
    // With "event" and a null argument, as in [target, "SetVolume", null, "event"], the value is
    // not known yet, so any kind is accepted. Otherwise the literal has to match: SetActive
    // without an argument is refused, because it wants a bool.
    bool fits = fromEvent && arg.IsNone();
    switch (want) {
      case ArgKind::None: fits = fits || arg.IsNone(); break;
      case ArgKind::Int: fits = fits || arg.kind() == Value::Kind::Int; break;
      case ArgKind::Float: fits = fits || arg.IsNumber(); break;
      case ArgKind::Bool: fits = fits || arg.kind() == Value::Kind::Bool; break;
      case ArgKind::Text: fits = fits || arg.kind() == Value::Kind::Text; break;
      case ArgKind::Object:
        fits = fits || arg.IsNone() || arg.kind() == Value::Kind::Object || arg.kind() == Value::Kind::Component;
        break;
    }
    if (!fits) {
      error = at + ": " + op + " takes " + std::string(ArgKindName(want)) + ", got " + std::string(KindName(arg.kind()));
      return {};
    }
    // The argument is stored even when it was left out, as an empty value, so "event" sits at
    // index 3 whenever it is there.
    Value::List parts{target.component ? Value(Ref<Component>(target.component)) : Value(Ref<GameObject>(target.object)),
                      Value(op), arg};
    if (fromEvent) parts.push_back(Value("event"));
    calls.push_back(Value(std::move(parts)));
  }
  return Value(std::move(calls));
}

// Calls itself for record members and list elements. A failure is told by a non-empty error, not
// by the returned value, because an empty value can be a legitimate result; callers therefore pass
// in an empty error.
Value Builder::ToValue(const json& v, const FieldType& type, const Scope& scope, std::string& error) const {
  auto wrong = [&](std::string_view want) {
    error = "wrong type: expected " + std::string(want) + ", got " + std::string(JsonKindName(v));
    return Value();
  };
  auto vector = [&](size_t n, std::string_view want) {
    float f[4];
    if (!JsonNumbers(v, n, f)) return wrong(want);
    if (n == 2) return Value(Vec2(f[0], f[1]));
    if (n == 3) return Value(Vec3(f[0], f[1], f[2]));
    return Value(Vec4(f[0], f[1], f[2], f[3]));
  };
  if (type.isCallbackList) return CallbacksToValue(v, scope, error);
  if (type.record) {
    // A record is written as an object of its members by name; the ones left out keep their value.
    if (!v.is_object()) return wrong("an object of members");
    const auto& members = *type.record;
    for (auto& [key, value] : v.items()) {
      // Named apart: clang 14 cannot capture a structured binding.
      const std::string& name = key;
      bool known = std::any_of(members.begin(), members.end(), [&](const RecordMember& m) { return m.name == name; });
      if (!known) {
        error = "unknown member " + Quoted(key);
        return {};
      }
    }
    // Slots follow the order in which the type declares its members, not the order in the JSON. A
    // member left out keeps an empty slot.
    Value::List out(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
      auto it = v.find(members[i].name);
      if (it == v.end()) continue;
      out[i] = ToValue(*it, members[i].type, scope, error);
      if (!error.empty()) {
        error = members[i].name + ": " + error;
        return {};
      }
    }
    return Value(std::move(out));
  }
  switch (type.kind) {
    case Value::Kind::None:
      error = "the field cannot be set from data";
      return {};
    case Value::Kind::Text: return v.is_string() ? Value(v.get<std::string>()) : wrong("a text");
    case Value::Kind::Int:
      if (v.is_number_integer()) return Value(v.get<long long>());
      // A whole number written as a fraction, such as 3.0, passes as 3, while 3.5 does not. Below
      // 1e15 a double holds whole numbers exactly, so the cast loses nothing.
      if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) < 1e15)
        return Value(static_cast<long long>(v.get<double>()));
      return wrong("an integer");
    case Value::Kind::Float: return v.is_number() ? Value(v.get<double>()) : wrong("a number");
    case Value::Kind::Bool: return v.is_boolean() ? Value(v.get<bool>()) : wrong("a bool");
    case Value::Kind::Vec2: return vector(2, "[x, y]");
    case Value::Kind::Vec3: return vector(3, "[x, y, z]");
    case Value::Kind::Vec4: return vector(4, "[r, g, b, a]");
    case Value::Kind::Object: {
      if (v.is_null()) return Value(Ref<GameObject>());
      if (!v.is_object() || !v.contains("ref")) return wrong("{\"ref\": \"id\"} or null");
      Target t = Resolve(v, scope, error);
      if (!error.empty()) return {};
      // A reference that names a component is handed on as a component even for this kind; the
      // field's setter decides what to do with it.
      return t.component ? Value(Ref<Component>(t.component)) : Value(Ref<GameObject>(t.object));
    }
    case Value::Kind::Component: {
      if (v.is_null()) return Value(Ref<Component>());
      if (!v.is_object() || !v.contains("ref")) return wrong("{\"ref\": \"id\"} or null");
      Target t = Resolve(v, scope, error);
      if (!error.empty()) return {};
      Component* c = t.component;
      // When the id names an object, the field's type picks a fitting component on it, so data
      // need not give the component an id. A reference that already names a component is passed on
      // as it is.
      if (!c && type.pick) c = type.pick(*t.object);
      if (!c) {
        error = "the object " + Quoted(v["ref"].get<std::string>()) + " has no " + type.refType;
        return {};
      }
      return Value(Ref<Component>(c));
    }
    case Value::Kind::Asset: {
      if (v.is_null()) return Value(std::shared_ptr<Asset>());
      if (!v.is_object() || v.size() != 1 || !v.contains("asset") || !v["asset"].is_string())
        return wrong("{\"asset\": \"name\"} or null");
      const std::string name = v["asset"].get<std::string>();
      // The lookup uses the store of this load, which includes assets the document has just added.
      std::shared_ptr<Asset> a = assets_.Find(type.refType, name);
      if (!a) {
        error = "no " + (type.refType.empty() ? std::string("asset") : type.refType) + " named " + Quoted(name) +
                " is loaded";
        return {};
      }
      if (type.acceptsAsset && !type.acceptsAsset(*a)) {
        error = "the asset " + Quoted(name) + " does not fit this field";
        return {};
      }
      return Value(a);
    }
    case Value::Kind::List: {
      if (!v.is_array()) return wrong("an array");
      if (!type.element) {
        error = "the field's list element type is unknown";
        return {};
      }
      Value::List out;
      out.reserve(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        out.push_back(ToValue(v[i], *type.element, scope, error));
        if (!error.empty()) {
          // Each level puts its index in front on the way out, so an error in a list of lists
          // reads "[1]: [2]: why", outermost first. SetFields relies on this form.
          error = "[" + std::to_string(i) + "]: " + error;
          return {};
        }
      }
      return Value(std::move(out));
    }
  }
  error = "the field cannot be set from data";
  return {};
}

void Builder::SetFields() {
  for (auto& p : pending_) {
    std::string error;
    Value value = ToValue(*p.value, p.field->type, *p.scope, error);
    // Three steps share one error text and each runs only if the one before it succeeded. The
    // registered check comes after the setter, so it sees the new value, but not fields that are
    // still waiting in the queue.
    if (error.empty()) error = p.field->set(*p.component, value);
    if (error.empty()) error = RunFieldCheck(*p.component, *p.field, world_);
    if (error.empty()) continue;
    // "[2]: why" from inside a list belongs to the path: "fields.numbers[2]: why".
    const JsonPath* at = p.path;
    for (;;) {
      size_t close = error.find("]: ");
      // Accepts nothing but digits between the brackets. For "[12]: why" close is 3, the digits
      // are "12", and six characters are cut off. The loop goes on for inner lists, so "[1]: [2]:
      // speed: why" adds [1][2] to the path and leaves "speed: why" as the reason.
      if (error.empty() || error[0] != '[' || close == std::string::npos || close < 2 ||
          error.find_first_not_of("0123456789", 1) != close)
        break;
      at = I(at, std::stoul(error.substr(1, close - 1)));
      error.erase(0, close + 3);
    }
    Fail(*p.scope, at, error);
  }
  pending_.clear();
}

// Goes backwards so that children are destroyed before their parents. Handles that no longer lead
// to an object are skipped.
void Builder::DestroyBuilt() {
  // Nothing built here has had a callback yet, so this runs none either.
  for (auto it = built_.rbegin(); it != built_.rend(); ++it)
    if (GameObject* o = it->get()) world_.DestroyImmediate(o);
  built_.clear();
}

// Runs a build; on any failure the objects built so far go again and the error names the file.
template <class T, class Build>
LoadResult<T> BuildOrUndo(Builder& b, const std::string& file, Build&& build) {
  try {
    return build();
  } catch (Failure& f) {
    b.DestroyBuilt();
    // This error already carries file, path and context. Other exceptions, for example from the
    // JSON library, have just a text, so the handler below can name no more than the file.
    return f.error;
  } catch (const std::exception& e) {
    b.DestroyBuilt();
    return LoadError{file, "", std::string("load failed: ") + e.what(), ""};
  }
}

}  // namespace

void RegisterFieldCheck(std::string type, std::string field, FieldCheck check) {
  // A second check for the same type and field replaces the first.
  FieldChecks()[std::make_pair(std::move(type), std::move(field))] = std::move(check);
}

SceneLoader::SceneLoader(World& world, LoadOptions options) : world_(world), options_(std::move(options)) {}

LoadResult<BuiltObjects> SceneLoader::BuildScene(const json& doc, const std::string& file, AssetStore& assets,
                                                 GameObject* parent) {
  // Declared before the builder and outside BuildOrUndo, so it covers the build and, after a
  // failure, the undoing too.
  World::Construction scope(world_);
  Builder b(world_, options_, assets);
  return BuildOrUndo<BuiltObjects>(b, file, [&] {
    Scope& top = b.NewScope(file, "");
    if (!doc.is_object()) throw Failure(LoadError{file, "", "a scene is an object with \"objects\"", ""});
    for (auto& [key, value] : doc.items())
      if (key != "name" && key != "description" && key != "assets" && key != "objects")
        throw Failure(LoadError{file, key, "unknown key '" + key + "'", ""});
    b.LoadAssets(doc, top);
    BuiltObjects out;
    // A scene without "objects" is valid and gives no roots and a count of 0.
    if (auto it = doc.find("objects"); it != doc.end()) {
      if (!it->is_array()) throw Failure(LoadError{file, "objects", "expected an array, got " + std::string(JsonKindName(*it)), ""});
      for (size_t i = 0; i < it->size(); ++i)
        out.roots.push_back(b.BuildObject((*it)[i], top, b.I(b.K(nullptr, "objects"), i), parent, 0));
    }
    // By now every object exists and every id is registered, so the first object may refer to the
    // last. Run any earlier, such a reference would be reported as dangling.
    b.SetFields();
    // Counts children and objects from templates as well, not just the roots.
    out.objectCount = b.objectCount();
    return out;
  });
}

// Works like BuildScene but needs exactly one "root" and returns it. Assets added before a failure
// stay in the given store, so a caller that wants all or nothing passes a copy.
LoadResult<GameObject*> SceneLoader::BuildTemplate(const json& doc, const std::string& file, AssetStore& assets,
                                                   GameObject* parent) {
  World::Construction scope(world_);
  Builder b(world_, options_, assets);
  return BuildOrUndo<GameObject*>(b, file, [&] {
    Scope& top = b.NewScope(file, "");
    if (!doc.is_object() || !doc.contains("root"))
      throw Failure(LoadError{file, "", "a template is an object with a \"root\"", ""});
    for (auto& [key, value] : doc.items())
      if (key != "description" && key != "assets" && key != "root")
        throw Failure(LoadError{file, key, "unknown key '" + key + "'", ""});
    b.LoadAssets(doc, top);
    GameObject* root = b.BuildObject(doc["root"], top, b.K(nullptr, "root"), parent, 0);
    b.SetFields();
    return root;
  });
}

LoadResult<BuiltObjects> LoadSceneDocument(World& world, const json& document, const std::string& file,
                                           const LoadOptions& options) {
  // This outer scope ends when the function returns, and so after the staged assets have been
  // moved into the world.
  World::Construction scope(world);
  // Fields are resolved against this copy during the build. On failure it is simply dropped, and
  // since BuildOrUndo removes the objects, neither objects nor assets of the scene are left
  // behind.
  AssetStore staged = world.assets();
  SceneLoader loader(world, options);
  auto built = loader.BuildScene(document, file, staged);
  if (built) world.assets() = std::move(staged);
  return built;
}

}  // namespace platform
