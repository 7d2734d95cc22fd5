#pragma once

#include "platform/core/TypeRegistry.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Enum fields that data sets by name ("Radial360") rather than by number, the names listed in
// enum order. A type opts in with: template <> struct FieldTraits<E> : NamedEnumTraits<E, N, kNames> {};
template <class E, size_t N, const std::array<std::string_view, N>& Names>
struct NamedEnumTraits {
  static FieldType Type() { return FieldType::Of(Value::Kind::Text, "enum"); }
  static Value Get(const E& v) {
    auto i = static_cast<size_t>(v);
    return Value(std::string(i < N ? Names[i] : "?"));
  }
  static std::string Set(E& v, const Value& x) {
    if (x.kind() == Value::Kind::Text) {
      for (size_t i = 0; i < N; ++i)
        if (Names[i] == x.AsText()) {
          v = static_cast<E>(i);
          return {};
        }
    }
    std::string known;
    for (auto n : Names) known += (known.empty() ? "" : ", ") + std::string(n);
    return "expected one of " + known + ", got " + (x.kind() == Value::Kind::Text ? "'" + x.AsText() + "'" : x.ToString());
  }
};

}  // namespace platform
