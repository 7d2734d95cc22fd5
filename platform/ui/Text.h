/*
 * Defines a label component and the nine alignments it can take, with a name table that lets data
 * set the alignment by name.
 */
#pragma once

#include "platform/core/World.h"
#include "platform/ui/UiEnums.h"

#include <string>

namespace platform {

// The order must match kTextAnchorNames, which is indexed by value: MiddleCenter is 4, and so is
// its name.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

inline constexpr std::array<std::string_view, 9> kTextAnchorNames{
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
    "LowerLeft", "LowerCenter", "LowerRight"};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor, 9, kTextAnchorNames> {};

// A label drawn in its rect.
class Text : public Component {
 public:
  std::string text;
  int fontSize = 14;
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::UpperLeft;
  // While set, the label's rect can take a pointer hit ahead of elements behind it.
  bool raycastTarget = true;

  static void Register(TypeBuilder<Text>& t);

  void SetText(const std::string& value) { text = value; }
};

}  // namespace platform
