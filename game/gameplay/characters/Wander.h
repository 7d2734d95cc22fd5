#pragma once

// The wandering step every walker of the level shares (Mom, the other characters, the enemy's
// stroll, the toy mice): a random point of the navigation mesh near where it stands, and a turn
// about the vertical toward a point.
#include "platform/core/World.h"

namespace wander {

// A point of the navigation mesh near a random point within `distance` of `from`; `from` itself
// when the mesh has none within reach, so the walker stays and the next arrival test draws again.
platform::Vec3 RandomNavmeshPoint(platform::World& world, platform::Vec3 from, float distance);

// Turns `self` about the vertical toward `point` by `fraction` of the way (a slerp). A point
// straight above or below it, or its own place, gives no heading, so it keeps its own.
void TurnToward(platform::Transform& self, platform::Vec3 point, float fraction);

}  // namespace wander
