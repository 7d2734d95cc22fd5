/*
 * Keeps an agent walking between random mesh points. Start draws the first destination, Update
 * compares the position with runawayDestination each frame, and arrival draws the next one.
 */
#include "game/gameplay/characters/Random_Runner_General.h"

#include "game/gameplay/characters/WalkerSteps.h"

void Random_Runner_General::Register(platform::TypeBuilder<Random_Runner_General>& t) {
  using R = Random_Runner_General;
  t.Field("animator", &R::animator)
      .Field("walkSpeed", &R::walkSpeed)
      .Field("runSpeed", &R::runSpeed)
      .Field("agent", &R::agent)
      .Field("runawayDestination", &R::runawayDestination)
      .Field("runawayDistance", &R::runawayDistance)
      .Field("lookingSpeed", &R::lookingSpeed);
}
PLATFORM_REGISTER_COMPONENT(Random_Runner_General);

void Random_Runner_General::Start() {
  agent = GetComponent<platform::NavMeshAgent>();
  MovingtheObjectRandomly();
}

// Only arrival ends a leg: a walker that cannot reach its point keeps on for it.
void Random_Runner_General::Update() {
  // Within 2 units counts as arrived, so a point drawn closer than that is replaced on the next
  // frame.
  if (platform::Distance(transform().position(), runawayDestination) < walker::kArrivalDistance)
    MovingtheObjectRandomly();
}

// Re-enabled, its first arrival test starts a new leg.
void Random_Runner_General::OnDisable() { runawayDestination = transform().position(); }

void Random_Runner_General::MovingtheObjectRandomly() {
  // When no mesh point is found this is the walker's own position; the distance is then 0 and
  // Update draws again.
  runawayDestination = wander::RandomNavmeshPoint(world(), transform().position(), runawayDistance);
  platform::Log::Infof("({:.2f}, {:.2f}, {:.2f})", runawayDestination.x, runawayDestination.y, runawayDestination.z);
  if (agent) agent->SetDestination(runawayDestination);
  if (animator) animator->SetFloat("MoveSpeed", 0.25f);
  // One partial turn per leg: at lookingSpeed 5 and a 0.02 s frame it covers 0.1 of the way.
  wander::TurnToward(transform(), runawayDestination, lookingSpeed * world().deltaTime());
}
