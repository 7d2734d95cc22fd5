#include "game/gameplay/props/ActiveBaseBat.h"

#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"

void ActiveBaseBat::Register(platform::TypeBuilder<ActiveBaseBat>&) {}
PLATFORM_REGISTER_COMPONENT(ActiveBaseBat);

void ActiveBaseBat::OnTriggerStay(const platform::Contact& other) {
  if (!other.gameObject || !other.gameObject->CompareTag("Player") || !PlayerDetection::instance) return;
  gamecore::Show(PlayerDetection::instance->Baseball, true);
}

// Anything leaving hides the bat; a cat still inside shows it again at its next stay.
void ActiveBaseBat::OnTriggerExit(const platform::Contact&) {
  if (PlayerDetection::instance) gamecore::Show(PlayerDetection::instance->Baseball, false);
}
