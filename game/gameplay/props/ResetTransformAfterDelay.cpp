#include "game/gameplay/props/ResetTransformAfterDelay.h"

void ResetTransformAfterDelay::Register(platform::TypeBuilder<ResetTransformAfterDelay>& t) {
  t.Field("resetDelay", &ResetTransformAfterDelay::resetDelay)
      .Field("positionThreshold", &ResetTransformAfterDelay::positionThreshold);
}
PLATFORM_REGISTER_COMPONENT(ResetTransformAfterDelay);

// Switching the object off ends a pending reset's wait for good; the flag goes with it, so the
// next move is noticed again.
void ResetTransformAfterDelay::OnEnable() { isMoved_ = false; }

void ResetTransformAfterDelay::Start() {
  initialPosition_ = transform().position();
  initialRotation_ = transform().rotation();
}

void ResetTransformAfterDelay::Update() {
  if (isMoved_) return;
  // A turn on the spot is no move.
  if (platform::Distance(transform().position(), initialPosition_) <= positionThreshold) return;
  isMoved_ = true;
  StartRoutine(ResetAfterDelay());
}

platform::Routine ResetTransformAfterDelay::ResetAfterDelay() {
  co_await platform::WaitSeconds{resetDelay};
  transform().SetPosition(initialPosition_);
  transform().SetRotation(initialRotation_);
  isMoved_ = false;
}
