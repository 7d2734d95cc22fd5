/*
 * Switches an item's outline on and off and remembers the state in Toogle, so repeated calls
 * return early and disabling the component also resets both.
 */
#include "game/gameplay/player/SetOutline.h"

#include "platform/ui/Outline.h"

void SetOutline::Register(platform::TypeBuilder<SetOutline>& t) {
  t.Field("outlineSet", &SetOutline::outlineSet)
      .Field("Toogle", &SetOutline::Toogle)
      .Op<&SetOutline::OutlineEnable>("OutlineEnable")
      .Op<&SetOutline::OutlineDisable>("OutlineDisable");
}
PLATFORM_REGISTER_COMPONENT(SetOutline);

void SetOutline::OutlineEnable() {
  if (Toogle) return;
  if (outlineSet) outlineSet->SetEnabled(true);
  // Set even without an outline, so the flag follows the calls.
  Toogle = true;
}

void SetOutline::OutlineDisable() {
  if (!Toogle) return;
  if (outlineSet) outlineSet->SetEnabled(false);
  Toogle = false;
}

void SetOutline::OnDisable() { OutlineDisable(); }
