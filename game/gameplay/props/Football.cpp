/*
 * Switches both goalkeeper animators together through SetKeepers, and publishes the component as
 * instance once Start has run.
 */
#include "game/gameplay/props/Football.h"

#include "platform/animation/Animator.h"

void Football::Register(platform::TypeBuilder<Football>& t) {
  t.Field("goalKeeper1", &Football::goalKeeper1).Field("goalKeeper2", &Football::goalKeeper2);
  t.Op<&Football::EnableGoalKeeper>("EnableGoalKeeper").Op<&Football::DisableGoalKeeper>("DisableGoalKeeper");
}
PLATFORM_REGISTER_COMPONENT(Football);

// The most recent one to reach its first frame wins.
void Football::Start() { instance = this; }

void Football::EnableGoalKeeper() { SetKeepers(true); }
void Football::DisableGoalKeeper() { SetKeepers(false); }

void Football::SetKeepers(bool moving) {
  // Either keeper may be unset; the other is still switched.
  if (goalKeeper1) goalKeeper1->SetEnabled(moving);
  if (goalKeeper2) goalKeeper2->SetEnabled(moving);
}
