/*
 * Stores what is known about each component type and answers lookups by name, by C++ type or by
 * operation key. The registry owns the TypeInfo records; a type names its base only by type index,
 * and Base resolves that through the global registry whenever a search climbs the chain. The rest
 * converts values into object references for fields and operation arguments, and words the
 * messages for values that do not fit.
 */
#include "platform/core/TypeRegistry.h"

#include "platform/core/World.h"

namespace platform {

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
  }
  return "?";
}

const TypeInfo& UnregisteredType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "(unregistered)";
    return t;
  }();
  return info;
}

TypeRegistry& TypeRegistry::Global() {
  // Built on first use, so registrations made during static initialisation find it ready whichever
  // source file runs first.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // A type added again keeps its first record, and the new name is ignored.
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

std::string TypeNameOf(std::type_index type) {
  const TypeInfo* t = TypeRegistry::Global().Find(type);
  // Falls back to the implementation's own type name, which differs between compilers.
  return t ? t->name : std::string(type.name());
}

const TypeInfo* TypeInfo::Base() const {
  // Looked up on each call, so a base may register after its derived types. An unregistered base
  // gives null and ends the chain.
  return baseType == typeid(void) ? nullptr : TypeRegistry::Global().Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  const TypeInfo* b = Base();
  return b ? b->FindField(field) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (auto& o : operations)
    if (o.name == operation) return &o;
  const TypeInfo* b = Base();
  return b ? b->FindOperation(operation) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const void* key) const {
  for (auto& o : operations)
    if (o.key == key) return &o;
  const TypeInfo* b = Base();
  return b ? b->FindOperation(key) : nullptr;
}

// Compares addresses, which works because a type has one record; a type is also an A of itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // Base fields come first here, while FindField searches the type's own fields first.
  if (const TypeInfo* b = Base()) out = b->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

namespace detail {

std::string Mismatch(Value::Kind want, const Value& got) {
  return "expected " + std::string(KindName(want)) + ", got " + std::string(KindName(got.kind()));
}

std::string AtIndex(size_t i) {
  std::string s(1, '[');
  s += std::to_string(i);
  s += "]: ";
  return s;
}

Component* FindComponentOn(GameObject& object, const std::function<bool(const Component*)>& accepts) {
  for (auto& c : object.components())
    if (accepts(c.get())) return c.get();
  return nullptr;
}

}  // namespace detail

std::string FieldTraits<Ref<GameObject>>::Set(Ref<GameObject>& v, const Value& x) {
  if (x.IsNone()) {
    v = nullptr;
    return {};
  }
  if (x.kind() == Value::Kind::Component) {
    // An object field given a component means the component's object.
    Component* c = x.AsComponent().get();
    // A reference whose component is gone empties the field and is no error.
    v = c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
    return {};
  }
  if (x.kind() != Value::Kind::Object) return detail::Mismatch(Value::Kind::Object, x);
  v = x.AsObject();
  return {};
}

// Gives null for a value of another kind; there is no message, so the operation receives the null.
GameObject* ArgTraits<GameObject*>::From(const Value& v) {
  if (v.kind() == Value::Kind::Object) return v.AsObject().get();
  if (v.kind() == Value::Kind::Component && v.AsComponent()) return &v.AsComponent()->gameObject();
  return nullptr;
}

}  // namespace platform
