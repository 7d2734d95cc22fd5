/*
 * Runs a wandering character on the same walker steps as the baby, passing itself in so that they
 * work on its fields. Start finds the manager and agent and opens the first leg; Update then
 * carries the walk on frame by frame. Unlike the baby it keeps no shared instance and no reference
 * to the player.
 */
#include "game/gameplay/characters/CharacterMOve.h"

#include "game/gameplay/characters/WalkerSteps.h"

void CharacterMOve::Register(platform::TypeBuilder<CharacterMOve>& t) {
  using C = CharacterMOve;
  t.Field("gameManager", &C::gameManager)
      .Field("animator", &C::animator)
      .Field("agent", &C::agent)
      .Field("runawayDestination", &C::runawayDestination)
      .Field("runawayDistance", &C::runawayDistance)
      .Field("lookingSpeed", &C::lookingSpeed)
      .Field("time", &C::time)
      .Field("StartMove", &C::StartMove);
  t.Op<&C::StayAndMove>("StayAndMove")
      .Op<&C::AngryReaction>("AngryReaction")
      .Op<&C::MovingtheObjectRandomly>("MovingtheObjectRandomly");
}
PLATFORM_REGISTER_COMPONENT(CharacterMOve);

void CharacterMOve::Start() {
  gameManager = world().FindObjectOfType<GameManager>();
  agent = GetComponent<platform::NavMeshAgent>();
  // This must follow the agent lookup, since the leg is started on this object's fields.
  MovingtheObjectRandomly();
}

void CharacterMOve::Update() { walker::Walk(*this); }

// Re-enabled, its first arrival test ends the leg it was on.
void CharacterMOve::OnDisable() { runawayDestination = transform().position(); }

void CharacterMOve::OnCollisionEnter(const platform::Contact& other) {
  // Contacts other than thrown items are ignored.
  if (walker::HitByThrownItem(other)) AngryReaction();
}

void CharacterMOve::StayAndMove() { walker::Rest(*this); }

void CharacterMOve::AngryReaction() {
  if (gameManager) gameManager->AngryFemaleSound();
}

void CharacterMOve::MovingtheObjectRandomly() { walker::StartLeg(*this, false); }
