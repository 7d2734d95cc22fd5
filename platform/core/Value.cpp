/*
 * Compares values, prints them as text and gives each kind a readable name. Every function picks
 * its branch by kind before it calls the matching accessor, because the accessors go straight to
 * std::get, which throws on the wrong alternative. Lists call the same function again for each
 * element, so nested lists need no code of their own.
 */
#include "platform/core/Value.h"

#include "platform/core/Asset.h"
#include "platform/core/World.h"

#include <fmt/format.h>

#include <cmath>

namespace platform {

std::string_view KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::None: return "nothing";
    case Value::Kind::Int: return "an integer";
    case Value::Kind::Float: return "a number";
    case Value::Kind::Bool: return "a bool";
    case Value::Kind::Text: return "a text";
    case Value::Kind::Vec2: return "a 2-vector";
    case Value::Kind::Vec3: return "a 3-vector";
    case Value::Kind::Vec4: return "a colour or 4-vector";
    case Value::Kind::Object: return "an object reference";
    case Value::Kind::Component: return "a component reference";
    case Value::Kind::Asset: return "an asset reference";
    case Value::Kind::List: return "a list";
  }
  return "?";
}

bool Value::Equals(const Value& o, double tol) const {
  // Mixed Int and Float pairs must be caught before the kinds are compared: Int 2 equals Float
  // 2.00005 at a tolerance of 1e-4. A NaN equals nothing, itself included.
  if (IsNumber() && o.IsNumber()) return std::abs(AsNumber() - o.AsNumber()) <= tol;
  if (kind() != o.kind()) return false;
  switch (kind()) {
    case Kind::None: return true;
    case Kind::Bool: return AsBool() == o.AsBool();
    case Kind::Text: return AsText() == o.AsText();
    // The tolerance limits the distance between the vectors, not each component: at 0.1, (0, 0)
    // and (0.08, 0.08) differ, being about 0.113 apart.
    case Kind::Vec2: return glm::length(AsVec2() - o.AsVec2()) <= tol;
    case Kind::Vec3: return glm::length(AsVec3() - o.AsVec3()) <= tol;
    case Kind::Vec4: return glm::length(AsVec4() - o.AsVec4()) <= tol;
    // Compares what get() yields, so two references that both give null are equal.
    case Kind::Object: return AsObject().get() == o.AsObject().get();
    case Kind::Component: return AsComponent().get() == o.AsComponent().get();
    case Kind::Asset: return AsAsset() == o.AsAsset();
    case Kind::List: {
      // Equal sizes make index i valid in both lists below.
      if (AsList().size() != o.AsList().size()) return false;
      for (size_t i = 0; i < AsList().size(); ++i)
        if (!AsList()[i].Equals(o.AsList()[i], tol)) return false;
      return true;
    }
    default: return false;
  }
}

std::string Value::ToString() const {
  switch (kind()) {
    case Kind::None: return "none";
    case Kind::Int: return std::to_string(AsInt());
    case Kind::Float: return fmt::format("{}", AsNumber());
    case Kind::Bool: return AsBool() ? "true" : "false";
    case Kind::Text: return "\"" + AsText() + "\"";
    case Kind::Vec2: return fmt::format("[{}, {}]", AsVec2().x, AsVec2().y);
    case Kind::Vec3: return fmt::format("[{}, {}, {}]", AsVec3().x, AsVec3().y, AsVec3().z);
    case Kind::Vec4: return fmt::format("[{}, {}, {}, {}]", AsVec4().x, AsVec4().y, AsVec4().z, AsVec4().w);
    case Kind::Object: return AsObject() ? "object " + AsObject()->Path() : "no object";
    case Kind::Component:
      return AsComponent() ? AsComponent()->typeInfo().name + " on " + AsComponent()->gameObject().Path()
                           : "no component";
    case Kind::Asset: return AsAsset() ? "asset " + AsAsset()->Name() : "no asset";
    case Kind::List: {
      std::string s = "[";
      for (size_t i = 0; i < AsList().size(); ++i) s += (i ? ", " : "") + AsList()[i].ToString();
      return s + "]";
    }
  }
  return "?";
}

}  // namespace platform
