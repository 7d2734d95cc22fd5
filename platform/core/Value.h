/*
 * Holds one dynamically typed value in a std::variant and reads its kind from the variant's index,
 * so the kind cannot drift from the content. The constructors are implicit and fold int into long
 * long and float into double, which leaves two numeric kinds. Callers check kind() first and then
 * use the matching accessor.
 */
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class GameObject;
class Component;
class Asset;

// A field or argument value as data and callers by name see it.
class Value {
 public:
  using List = std::vector<Value>;
  // Must list the kinds in the same order as the alternatives of v_, since kind() casts the index
  // directly.
  enum class Kind { None, Int, Float, Bool, Text, Vec2, Vec3, Vec4, Object, Component, Asset, List };

  Value() = default;
  Value(int v) : v_(static_cast<long long>(v)) {}
  Value(long long v) : v_(v) {}
  // Widening keeps the float's rounding: 0.1f matches the double 0.1 only within a tolerance.
  Value(float v) : v_(static_cast<double>(v)) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  // Without this overload a string literal would turn into a bool, as that pointer conversion is
  // preferred to building a std::string. The pointer must not be null.
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(Vec2 v) : v_(v) {}
  Value(Vec3 v) : v_(v) {}
  Value(Vec4 v) : v_(v) {}
  Value(Ref<GameObject> v) : v_(std::move(v)) {}
  Value(Ref<Component> v) : v_(std::move(v)) {}
  Value(std::shared_ptr<Asset> v) : v_(std::move(v)) {}
  Value(List v) : v_(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNone() const { return kind() == Kind::None; }
  bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  // Accessors assume the kind; check it first.
  long long AsInt() const { return kind() == Kind::Float ? static_cast<long long>(std::get<double>(v_)) : std::get<long long>(v_); }
  double AsNumber() const { return kind() == Kind::Int ? static_cast<double>(std::get<long long>(v_)) : std::get<double>(v_); }
  bool AsBool() const { return std::get<bool>(v_); }
  // The reference points into this Value and ends when it is reassigned or destroyed.
  const std::string& AsText() const { return std::get<std::string>(v_); }
  Vec2 AsVec2() const { return std::get<Vec2>(v_); }
  Vec3 AsVec3() const { return std::get<Vec3>(v_); }
  Vec4 AsVec4() const { return std::get<Vec4>(v_); }
  const Ref<GameObject>& AsObject() const { return std::get<Ref<GameObject>>(v_); }
  const Ref<Component>& AsComponent() const { return std::get<Ref<Component>>(v_); }
  const std::shared_ptr<Asset>& AsAsset() const { return std::get<std::shared_ptr<Asset>>(v_); }
  const List& AsList() const { return std::get<List>(v_); }

  // Loose equality for checks: numbers compare by value, refs by target.
  bool Equals(const Value& other, double tolerance = 1e-4) const;
  std::string ToString() const;

 private:
  std::variant<std::monostate, long long, double, bool, std::string, Vec2, Vec3, Vec4, Ref<GameObject>,
               Ref<Component>, std::shared_ptr<Asset>, List>
      v_;
};

std::string_view KindName(Value::Kind kind);

}  // namespace platform
