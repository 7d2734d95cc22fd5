/*
 * Registers the canvas component with its size and sorting order fields.
 */
#include "platform/ui/Canvas.h"

namespace platform {

void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.Field("size", &Canvas::size).Field("sortingOrder", &Canvas::sortingOrder);
}
PLATFORM_REGISTER_COMPONENT(Canvas);

}  // namespace platform
