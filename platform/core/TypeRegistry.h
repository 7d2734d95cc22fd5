/*
 * Lets data read, write and call members of component classes by name. A class's Register function
 * receives a TypeBuilder, which turns member pointers into type-erased get, set and invoke
 * functions stored in a TypeInfo. FieldTraits supplies the conversion between a member's C++ type
 * and a Value, and builds lists and records out of the mappings of their parts; ArgTraits does the
 * same for the argument of an operation. Setting reports a misfit as text, with an empty text
 * meaning success, while invoking falls back to a default argument.
 */
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Value.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class GameObject;
// Declared ahead because the two types refer to each other: a FieldType points to a list of these,
// and each of them holds a FieldType by value.
struct RecordMember;

// What a field holds, for data that sets it by name.
struct FieldType {
  // Decides which of the members below carry meaning, for instance element for a plain list or
  // pick for a component reference.
  Value::Kind kind = Value::Kind::None;
  // For references: the component type or asset kind, for messages and checks.
  std::string refType;
  // Component references: the matching component on an object, when data names the object.
  std::function<Component*(GameObject&)> pick;
  // Asset references: does this asset fit.
  std::function<bool(const Asset&)> acceptsAsset;
  // Lists: the element type.
  std::shared_ptr<const FieldType> element;
  // Callback lists take a list of calls; see CallbackList.
  bool isCallbackList = false;
  // Records (a plain row such as a prize of a table): their members in order. The value is a list
  // of the members' values in that order; data writes it as an object of members by name.
  std::shared_ptr<const std::vector<RecordMember>> record;

  // Fills in the kind and the reference type only; the mappings that need pick, acceptsAsset,
  // element or record set them afterwards.
  static FieldType Of(Value::Kind kind, std::string refType = {}) {
    FieldType t;
    t.kind = kind;
    t.refType = std::move(refType);
    return t;
  }
};

// The name and type of one record member. Its type can itself be a list or a record, so
// descriptions nest.
struct RecordMember {
  std::string name;
  FieldType type;
};

// One named field with its access functions. Both cast the component to the type that registered
// the field without a check, so they must be given a component of that type or one derived from
// it.
struct FieldInfo {
  std::string name;
  std::string group;  // the inspector header it is listed under, if any
  FieldType type;
  std::function<Value(const Component&)> get;
  // Returns an empty text, or why the value does not fit.
  std::function<std::string(Component&, const Value&)> set;
};

// An operation takes at most one argument, of one of these kinds; None means the value passed to
// invoke is ignored.
enum class ArgKind { None, Int, Float, Bool, Text, Object };
std::string_view ArgKindName(ArgKind kind);

// One callable member function. As with fields, invoke casts without a check, so the component
// must be of the registering type; whatever the function returns is dropped.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> invoke;
  const void* key = nullptr;  // identifies the member function, for the type-safe delayed calls
                              // (look it up as FindOperation(static_cast<const void*>(key)))
};

// What is known about one component class. It holds only the members the class registered itself;
// the base is named by its type index and is not copied in.
struct TypeInfo {
  std::string name;
  // A type_index has no default constructor, so typeid(void) stands for not set. baseType keeps it
  // when Register never calls Base.
  std::type_index type{typeid(void)};
  std::type_index baseType{typeid(void)};
  std::function<Component*(GameObject&)> add;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const TypeInfo* Base() const;
  // Own members first, then the base's.
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  // A literal or a char pointer would otherwise pick the key overload below.
  const OperationInfo* FindOperation(const char* operation) const {
    return FindOperation(std::string_view(operation));
  }
  // Looks up by the address of an OpKey tag. The tag is a char, so its bare address would pick the
  // text overload above and be read as a name; the cast to const void* selects this one.
  const OperationInfo* FindOperation(const void* key) const;
  bool IsA(const TypeInfo& other) const;
  std::vector<const FieldInfo*> AllFields() const;
};

// What a component of a type that never registered reports: no fields, no operations.
const TypeInfo& UnregisteredType();

// Holds the descriptions of the component types, to be found by registered name or by C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Global();
  TypeInfo& Add(std::string name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  // Each TypeInfo has its own allocation, so it stays put when the vector grows. The two maps keep
  // plain pointers to it, and a TypeBuilder keeps a reference.
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- How member types map to values -------------------------------------------------------------

template <class T, class = void>
struct FieldTraits;  // no mapping: a compile error names the member type

// Gives T for a Ref<T> and void for other types, so a template can tell at compile time whether a
// member is a reference.
template <class T>
struct RefTarget {
  using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
  using type = T;
};

namespace detail {
// The text for a value of the wrong kind. The Set functions return it as their failure, so it must
// not be empty.
std::string Mismatch(Value::Kind want, const Value& got);
// An empty text when the number fits an int; otherwise why not (a cast would wrap it silently).
inline std::string IntRange(const Value& x) {
  const double d = x.AsNumber();
  // Compared as doubles, which hold both int limits exactly, so 3e9 is refused before any cast. A
  // NaN fails both comparisons and is refused too.
  if (d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX)) return {};
  return "out of range: " + x.ToString() + " does not fit an integer";
}
// "[i]: ", the prefix of a message about a list element.
std::string AtIndex(size_t i);
// Takes the type test as a function, so one ordinary function serves the component types without
// being a template.
Component* FindComponentOn(GameObject& object, const std::function<bool(const Component*)>& accepts);
}  // namespace detail

// Set tests the kind, then the range, and writes last, so a refused value leaves the field as it
// was.
template <>
struct FieldTraits<int> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Int); }
  static Value Get(const int& v) { return Value(v); }
  static std::string Set(int& v, const Value& x) {
    // Any number is let through here, not just one of the Int kind; the range test below still
    // applies.
    if (!x.IsNumber()) return detail::Mismatch(Value::Kind::Int, x);
    if (std::string why = detail::IntRange(x); !why.empty()) return why;
    v = static_cast<int>(x.AsInt());
    return {};
  }
};
template <>
struct FieldTraits<float> {
  // Numbers are read as double and narrowed, so a field can read back slightly different from the
  // data: 0.1 comes back as the nearest float.
  static FieldType Type() { return FieldType::Of(Value::Kind::Float); }
  static Value Get(const float& v) { return Value(v); }
  static std::string Set(float& v, const Value& x) {
    if (!x.IsNumber()) return detail::Mismatch(Value::Kind::Float, x);
    v = static_cast<float>(x.AsNumber());
    return {};
  }
};
template <>
struct FieldTraits<double> {
  // Described as Float just like a float member, but Set keeps the full precision of the number.
  static FieldType Type() { return FieldType::Of(Value::Kind::Float); }
  static Value Get(const double& v) { return Value(v); }
  static std::string Set(double& v, const Value& x) {
    if (!x.IsNumber()) return detail::Mismatch(Value::Kind::Float, x);
    v = x.AsNumber();
    return {};
  }
};
template <>
struct FieldTraits<bool> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Bool); }
  static Value Get(const bool& v) { return Value(v); }
  static std::string Set(bool& v, const Value& x) {
    // The kind has to match exactly: the number 1 is refused and not taken as true.
    if (x.kind() != Value::Kind::Bool) return detail::Mismatch(Value::Kind::Bool, x);
    v = x.AsBool();
    return {};
  }
};
template <>
struct FieldTraits<std::string> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Text); }
  static Value Get(const std::string& v) { return Value(v); }
  static std::string Set(std::string& v, const Value& x) {
    // Numbers are not turned into text; a value of another kind is reported as a mismatch.
    if (x.kind() != Value::Kind::Text) return detail::Mismatch(Value::Kind::Text, x);
    v = x.AsText();
    return {};
  }
};
// Enums travel as their number, with the same range test as int. Data therefore depends on the
// numbering: inserting an enumerator in the middle changes what stored numbers mean.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Int); }
  static Value Get(const E& v) { return Value(static_cast<int>(v)); }
  static std::string Set(E& v, const Value& x) {
    if (!x.IsNumber()) return detail::Mismatch(Value::Kind::Int, x);
    if (std::string why = detail::IntRange(x); !why.empty()) return why;
    v = static_cast<E>(x.AsInt());
    return {};
  }
};
template <>
struct FieldTraits<Vec2> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Vec2); }
  static Value Get(const Vec2& v) { return Value(v); }
  static std::string Set(Vec2& v, const Value& x) {
    if (x.kind() != Value::Kind::Vec2) return detail::Mismatch(Value::Kind::Vec2, x);
    v = x.AsVec2();
    return {};
  }
};
template <>
struct FieldTraits<Vec3> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Vec3); }
  static Value Get(const Vec3& v) { return Value(v); }
  static std::string Set(Vec3& v, const Value& x) {
    if (x.kind() != Value::Kind::Vec3) return detail::Mismatch(Value::Kind::Vec3, x);
    v = x.AsVec3();
    return {};
  }
};
// A color travels as a Vec4 in the order r, g, b, a; Get and Set must keep the same order.
template <>
struct FieldTraits<Color> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Vec4); }
  static Value Get(const Color& c) { return Value(Vec4(c.r, c.g, c.b, c.a)); }
  static std::string Set(Color& c, const Value& x) {
    if (x.kind() != Value::Kind::Vec4) return detail::Mismatch(Value::Kind::Vec4, x);
    Vec4 v = x.AsVec4();
    c = {v.x, v.y, v.z, v.w};
    return {};
  }
};
// GameObject is only declared at this point, so Set has no body here.
template <>
struct FieldTraits<Ref<GameObject>> {
  static FieldType Type() { return FieldType::Of(Value::Kind::Object, "GameObject"); }
  static Value Get(const Ref<GameObject>& v) { return Value(v); }
  static std::string Set(Ref<GameObject>& v, const Value& x);
};
// References to a component type.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  // A dynamic_cast, so classes derived from C are accepted; a null pointer gives false.
  static bool Accepts(const Component* c) { return dynamic_cast<const C*>(c) != nullptr; }
  static FieldType Type();
  static Value Get(const Ref<C>& v) { return Value(Ref<Component>(v.get())); }
  static std::string Set(Ref<C>& v, const Value& x) {
    // None is the way for data to clear a reference, so it is handled before the kind test would
    // refuse it.
    if (x.IsNone()) {
      v = nullptr;
      return {};
    }
    if (x.kind() != Value::Kind::Component) return detail::Mismatch(Value::Kind::Component, x);
    Component* c = x.AsComponent().get();
    // A Component value that holds a null pointer skips the type test and clears the field. Past
    // this line the pointer is null or known to be a C, which the static_cast below relies on.
    if (c && !Accepts(c)) return "the component is not a " + Type().refType;
    v = Ref<C>(static_cast<C*>(c));
    return {};
  }
};
std::string TypeNameOf(std::type_index type);
// Defined apart from the class because its body calls TypeNameOf, which is declared just above.
template <class C>
FieldType FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::Type() {
  FieldType t = FieldType::Of(Value::Kind::Component, TypeNameOf(typeid(C)));
  // Lets data name an object where a component is wanted: pick searches that object with the same
  // test Set uses.
  t.pick = [](GameObject& o) { return detail::FindComponentOn(o, &Accepts); };
  return t;
}
// Shared assets.
template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  // The asset class has to provide a static kKind, used both as the reference type and in
  // messages. The dynamic_cast lets derived asset classes fit as well.
  static FieldType Type() {
    FieldType t = FieldType::Of(Value::Kind::Asset, std::string(A::kKind));
    t.acceptsAsset = [](const Asset& a) { return dynamic_cast<const A*>(&a) != nullptr; };
    return t;
  }
  static Value Get(const std::shared_ptr<A>& v) { return Value(std::static_pointer_cast<Asset>(v)); }
  static std::string Set(std::shared_ptr<A>& v, const Value& x) {
    if (x.IsNone()) {
      v.reset();
      return {};
    }
    if (x.kind() != Value::Kind::Asset) return detail::Mismatch(Value::Kind::Asset, x);
    auto a = std::dynamic_pointer_cast<A>(x.AsAsset());
    // The cast gives null both for a wrong asset type and for a value that holds no asset. Only
    // the first is an error; the second clears the field.
    if (x.AsAsset() && !a) return "the asset is not a " + std::string(A::kKind);
    v = std::move(a);
    return {};
  }
};
template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldType Type() {
    FieldType t = FieldType::Of(Value::Kind::List);
    // The element type is described by its own mapping, so lists of records or of lists work
    // without extra code.
    t.element = std::make_shared<FieldType>(FieldTraits<E>::Type());
    return t;
  }
  static Value Get(const std::vector<E>& v) {
    Value::List out;
    out.reserve(v.size());
    for (auto& e : v) out.push_back(FieldTraits<E>::Get(e));
    return Value(std::move(out));
  }
  // Replaces the whole list and does not merge with the old one. Elements start
  // default-constructed, so a record member left out gets the struct's default and not the value
  // of the old element.
  static std::string Set(std::vector<E>& v, const Value& x) {
    if (x.kind() != Value::Kind::List) return detail::Mismatch(Value::Kind::List, x);
    std::vector<E> out(x.AsList().size());
    for (size_t i = 0; i < out.size(); ++i) {
      auto err = FieldTraits<E>::Set(out[i], x.AsList()[i]);
      // Prefixes add up through nested types: a bad count in the third record of a list reads
      // "[2]: count: " followed by the reason.
      if (!err.empty()) return detail::AtIndex(i) + err;
    }
    // Assigned only after the elements have all been converted, so one bad element leaves the old
    // list untouched.
    v = std::move(out);
    return {};
  }
};

// Records: a plain struct with a static RegisterRecord naming its members,
//   struct RewardItem { int count = 0; static void RegisterRecord(RecordBuilder<RewardItem>& r) {
//     r.Field("count", &RewardItem::count); } };
// A member the value leaves out (none) keeps what it holds.
template <class R>
class RecordBuilder {
 public:
  // One member with its access functions, typed on the record itself because a record is a plain
  // struct and not a Component.
  struct Member {
    RecordMember info;
    std::function<Value(const R&)> get;
    std::function<std::string(R&, const Value&)> set;
  };
  // The order of the Field calls fixes each member's place in the value list, so reordering them
  // changes how positional values are read.
  template <class M>
  RecordBuilder& Field(std::string name, M R::*member) {
    Member m;
    m.info = RecordMember{std::move(name), FieldTraits<M>::Type()};
    m.get = [member](const R& r) { return FieldTraits<M>::Get(r.*member); };
    m.set = [member](R& r, const Value& v) { return FieldTraits<M>::Set(r.*member, v); };
    members.push_back(std::move(m));
    return *this;
  }
  std::vector<Member> members;
};

// True for a struct with a static RegisterRecord that accepts the builder; this selects the record
// mapping below.
template <class R>
concept HasRecordRegister = requires(RecordBuilder<R>& b) { R::RegisterRecord(b); };

template <class R>
struct FieldTraits<R, std::enable_if_t<HasRecordRegister<R>>> {
  // Built on first use and kept for the rest of the run. Type, Get and Set all read this one list,
  // so they agree on the order.
  static const std::vector<typename RecordBuilder<R>::Member>& Members() {
    static const auto members = [] {
      RecordBuilder<R> b;
      R::RegisterRecord(b);
      // Without the move the vector would be copied, since a member of a local object is not moved
      // on return by itself.
      return std::move(b.members);
    }();
    return members;
  }
  static FieldType Type() {
    // The kind is List, as for a vector; the filled record pointer is what tells the two apart.
    FieldType t = FieldType::Of(Value::Kind::List, "record");
    auto infos = std::make_shared<std::vector<RecordMember>>();
    for (auto& m : Members()) infos->push_back(m.info);
    t.record = std::move(infos);
    return t;
  }
  static Value Get(const R& r) {
    Value::List out;
    for (auto& m : Members()) out.push_back(m.get(r));
    return Value(std::move(out));
  }
  // Matches by position. A shorter list is fine and leaves the remaining members alone: for three
  // members, a list of 5 and none sets the first only. A longer list is refused.
  static std::string Set(R& r, const Value& x) {
    if (x.kind() != Value::Kind::List) return detail::Mismatch(Value::Kind::List, x);
    const auto& members = Members();
    if (x.AsList().size() > members.size()) return "a record of " + std::to_string(members.size()) + " members";
    // Members are set on a copy, so if the second one does not fit, the first is not left changed
    // in the original.
    R out = r;
    for (size_t i = 0; i < x.AsList().size(); ++i) {
      if (x.AsList()[i].IsNone()) continue;
      auto err = members[i].set(out, x.AsList()[i]);
      if (!err.empty()) return members[i].info.name + ": " + err;
    }
    r = std::move(out);
    return {};
  }
};

// ---- Operations ---------------------------------------------------------------------------------

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
  static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  // An operation has no way to report a bad argument, so a value of another kind becomes 0; the
  // float, bool and text versions likewise fall back to 0, false and an empty text.
  static int From(const Value& v) { return v.IsNumber() ? static_cast<int>(v.AsInt()) : 0; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float From(const Value& v) { return v.IsNumber() ? static_cast<float>(v.AsNumber()) : 0.0f; }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  // Only a real Bool that is true counts; a number such as 1 gives false.
  static bool From(const Value& v) { return v.kind() == Value::Kind::Bool && v.AsBool(); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static std::string From(const Value& v) { return v.kind() == Value::Kind::Text ? v.AsText() : std::string(); }
};
template <>
struct ArgTraits<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static GameObject* From(const Value& v);
};

// Gives each member function its own static variable, whose address serves as the key. Being
// inline, it is one variable however many source files instantiate it. Only the address matters,
// not the value.
template <auto M>
struct OpKey {
  static inline const char tag = 0;
};

// Takes a member function pointer type apart to find its argument type. Functions with two or more
// parameters match none of the forms below and fail to compile.
template <class M>
struct MemberFn;
template <class R, class C>
struct MemberFn<R (C::*)()> {
  using Class = C;
  using Arg = void;
};
// References and const are stripped, so a parameter of const std::string& finds the ArgTraits of
// std::string.
template <class R, class C, class A>
struct MemberFn<R (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};
// const and noexcept are part of a member function's type, so each combination needs its own form;
// they all reuse the two plain ones.
template <class R, class C>
struct MemberFn<R (C::*)() const> : MemberFn<R (C::*)()> {};
template <class R, class C, class A>
struct MemberFn<R (C::*)(A) const> : MemberFn<R (C::*)(A)> {};
template <class R, class C>
struct MemberFn<R (C::*)() noexcept> : MemberFn<R (C::*)()> {};
template <class R, class C, class A>
struct MemberFn<R (C::*)(A) noexcept> : MemberFn<R (C::*)(A)> {};
template <class R, class C>
struct MemberFn<R (C::*)() const noexcept> : MemberFn<R (C::*)()> {};
template <class R, class C, class A>
struct MemberFn<R (C::*)(A) const noexcept> : MemberFn<R (C::*)(A)> {};

// Registration, next to each component class:
//   void Granny::Register(TypeBuilder<Granny>& t) { t.Group("Speeds").Field("speed", &Granny::speed); }
//   PLATFORM_REGISTER_COMPONENT(Granny);
template <class T>
class TypeBuilder {
 public:
  // Writes straight into the given TypeInfo, which has to outlive the builder.
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Notes only the type index of B, so B need not be registered yet at this point.
  template <class B>
  TypeBuilder& Base() {
    info_.baseType = typeid(B);
    return *this;
  }
  // Applies to the Field calls that follow, until the next Group; fields added before the first
  // one have an empty group. Operations are not grouped.
  TypeBuilder& Group(std::string label) {
    group_ = std::move(label);
    return *this;
  }
  // C is deduced apart from T because a pointer to an inherited member names the base class that
  // declares it. The assertion refuses members of unrelated classes.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.group = group_;
    f.type = FieldTraits<M>::Type();
    f.get = [member](const Component& c) { return FieldTraits<M>::Get(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Value& v) { return FieldTraits<M>::Set(static_cast<T&>(c).*member, v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // The function is a template argument and not a parameter, so the stored lambda captures nothing
  // and OpKey can be instantiated for it.
  template <auto M>
  TypeBuilder& Op(std::string name) {
    using Fn = MemberFn<decltype(M)>;
    using A = typename Fn::Arg;
    OperationInfo op;
    op.name = std::move(name);
    op.arg = ArgTraits<A>::kind;
    op.key = &OpKey<M>::tag;
    op.invoke = [](Component& c, [[maybe_unused]] const Value& v) {
      auto& self = static_cast<T&>(c);
      // Chosen at compile time: for a function without a parameter the other branch, which would
      // need ArgTraits<void>::From, is never instantiated.
      if constexpr (std::is_void_v<A>)
        (self.*M)();
      else
        (self.*M)(ArgTraits<A>::From(v));
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

 private:
  TypeInfo& info_;
  std::string group_;
};

// True for a class with a static Register that accepts its builder, so code can test for one
// before calling it.
template <class T>
concept HasRegister = requires(TypeBuilder<T>& b) { T::Register(b); };

template <class T>
bool RegisterComponent(std::string name);  // defined in World.h, which knows GameObject

}  // namespace platform

// The call runs as the initializer of a static variable, and the order of such initializers
// between source files is not fixed. Type is pasted into the variable's name, so it must be a
// plain identifier without a namespace.
#define PLATFORM_REGISTER_COMPONENT(Type) \
  [[maybe_unused]] static const bool kRegistered##Type = ::platform::RegisterComponent<Type>(#Type)
// For a class whose name in data differs from its C++ name; Name is passed on as the registered
// name.
#define PLATFORM_REGISTER_COMPONENT_AS(Type, Name) \
  [[maybe_unused]] static const bool kRegistered##Type = ::platform::RegisterComponent<Type>(Name)
// A component class inside a namespace, registered under its plain name (data says "Type").
// Used at file scope, outside the namespace.
#define PLATFORM_REGISTER_COMPONENT_IN(Namespace, Type)                    \
  [[maybe_unused]] static const bool kRegistered##Namespace##_##Type = \
      ::platform::RegisterComponent<Namespace::Type>(#Type)
