#pragma once

#include "platform/core/World.h"
#include "platform/ui/UiEnums.h"

#include <memory>

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

inline constexpr std::array<std::string_view, 2> kImageTypeNames{"Simple", "Filled"};
inline constexpr std::array<std::string_view, 5> kFillMethodNames{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                                  "Radial360"};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType, 2, kImageTypeNames> {};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod, 5, kFillMethodNames> {};

// A sprite drawn in its rect, tinted by a colour with alpha. A Filled image shows only the
// fillAmount part of itself, cut as fillMethod says from fillOrigin.
class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // which edge or corner the fill starts from
  bool fillClockwise = true;
  // Whether the pointer hit test sees it.
  bool raycastTarget = true;

  static void Register(TypeBuilder<Image>& t);

  // Always within 0..1; data that sets more reads back clamped.
  float fillAmount() const;
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace platform
