#include "game/gameplay/props/Football.h"

#include "platform/animation/Animator.h"

// The goalkeepers are filled in later; the members exist so items and the scene bind against
// them, and each does nothing.

void Football::Register(platform::TypeBuilder<Football>& t) {
  t.Field("goalKeeper1", &Football::goalKeeper1).Field("goalKeeper2", &Football::goalKeeper2);
  t.Op<&Football::EnableGoalKeeper>("EnableGoalKeeper").Op<&Football::DisableGoalKeeper>("DisableGoalKeeper");
}
PLATFORM_REGISTER_COMPONENT(Football);

// The most recent one to reach its first frame wins.
void Football::Start() { instance = this; }

void Football::EnableGoalKeeper() {}
void Football::DisableGoalKeeper() {}
