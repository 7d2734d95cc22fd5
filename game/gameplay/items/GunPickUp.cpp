#include "game/gameplay/items/GunPickUp.h"

#include "game/gameplay/core/GameManager.h"

namespace {
constexpr int kGlove = 3;
}

void GunPickUp::Register(platform::TypeBuilder<GunPickUp>& t) {
  t.Field("isShowPanel", &GunPickUp::isShowPanel);
  t.Op<&GunPickUp::EnterPlayer>("EnterPlayer")
      .Op<&GunPickUp::EnterPunchPlayer>("EnterPunchPlayer")
      .Op<&GunPickUp::ExitPlayer>("ExitPlayer");
}
PLATFORM_REGISTER_COMPONENT(GunPickUp);

// Staying in the zone opens its offer once; the visit ends when the cat walks out.
void GunPickUp::EnterPlayer() {
  if (isShowPanel) return;
  isShowPanel = true;
  if (GameManager::instance) GameManager::instance->ShowSpecialPanel();
}

void GunPickUp::EnterPunchPlayer() {
  if (isShowPanel) return;
  isShowPanel = true;
  if (GameManager::instance) GameManager::instance->ShowSpecialSkill(kGlove);
}

void GunPickUp::ExitPlayer() { isShowPanel = false; }
