#include "game/gameplay/items/GunShot.h"

// The shot's flight is filled in later; the launch exists so the player controller binds against
// it, and does nothing.

void GunShot::Register(platform::TypeBuilder<GunShot>& t) {
  t.Field("attack", &GunShot::attack).Field("curr_skill", &GunShot::curr_skill);
  t.Op<&GunShot::ThrowBox>("ThrowBox");
}
PLATFORM_REGISTER_COMPONENT(GunShot);

void GunShot::ThrowBox(int) {}
