/*
 * Registers the label's fields and its SetText operation under the names by which the type
 * registry knows them.
 */
#include "platform/ui/Text.h"

namespace platform {

void Text::Register(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("raycastTarget", &Text::raycastTarget)
      .Op<&Text::SetText>("SetText");
}
PLATFORM_REGISTER_COMPONENT(Text);

}  // namespace platform
