/*
 * Stateless helpers for the walkers: one draws a destination from the world's random source, the
 * other applies one step of turning.
 */
#include "game/gameplay/characters/Wander.h"

#include "platform/navigation/NavMeshWorld.h"

namespace wander {

using platform::Vec3;

Vec3 RandomNavmeshPoint(platform::World& world, Vec3 from, float distance) {
  const Vec3 around = world.random().InsideUnitSphere() * distance + from;
  // Preset to the start, because the result of SamplePosition is not checked.
  Vec3 found = from;
  platform::NavMeshWorld::Of(world).SamplePosition(around, distance, found);
  return found;
}

void TurnToward(platform::Transform& self, Vec3 point, float fraction) {
  Vec3 toward = point - self.position();
  // Dropping the height keeps the walker from tilting.
  toward.y = 0;
  if (toward.x == 0 && toward.z == 0) return;
  self.SetRotation(platform::Slerp(self.rotation(), platform::LookRotation(toward), fraction));
}

}  // namespace wander
