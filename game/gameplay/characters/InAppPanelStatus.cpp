#include "game/gameplay/characters/InAppPanelStatus.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"

void InAppPanelStatus::Register(platform::TypeBuilder<InAppPanelStatus>&) {}
PLATFORM_REGISTER_COMPONENT(InAppPanelStatus);

// Mom stands still while the panel shows and walks on when it goes.
void InAppPanelStatus::OnEnable() {
  if (GameManager::instance && GameManager::instance->granny) GameManager::instance->granny->SetGrannyState(false);
}

void InAppPanelStatus::OnDisable() {
  if (GameManager::instance && GameManager::instance->granny) GameManager::instance->granny->SetGrannyState(true);
}
