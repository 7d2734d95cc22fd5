/*
 * Registers the outline component with its color and width as data fields.
 */
#include "platform/ui/Outline.h"

namespace platform {

void Outline::Register(TypeBuilder<Outline>& t) { t.Field("color", &Outline::color).Field("width", &Outline::width); }
PLATFORM_REGISTER_COMPONENT(Outline);

}  // namespace platform
