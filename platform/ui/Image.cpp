/*
 * Registers the image's fields and keeps its fill fraction within 0 to 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::Register(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("raycastTarget", &Image::raycastTarget)
      .Op<&Image::SetFillAmount>("SetFillAmount");
}
PLATFORM_REGISTER_COMPONENT(Image);

// Clamped on reading too, because the registered field writes fillAmount_ directly, past
// SetFillAmount: a stored 1.5 reads as 1.
float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace platform
