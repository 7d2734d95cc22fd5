#include "game/gameplay/items/GunPickUp.h"

// The zone's offers are filled in later; the members exist so the player controller and the scene
// bind against them, and each does nothing.

void GunPickUp::Register(platform::TypeBuilder<GunPickUp>& t) {
  t.Field("isShowPanel", &GunPickUp::isShowPanel);
  t.Op<&GunPickUp::EnterPlayer>("EnterPlayer")
      .Op<&GunPickUp::EnterPunchPlayer>("EnterPunchPlayer")
      .Op<&GunPickUp::ExitPlayer>("ExitPlayer");
}
PLATFORM_REGISTER_COMPONENT(GunPickUp);

void GunPickUp::EnterPlayer() {}
void GunPickUp::EnterPunchPlayer() {}
void GunPickUp::ExitPlayer() {}
