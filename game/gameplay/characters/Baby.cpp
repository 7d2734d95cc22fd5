/*
 * Keeps the baby's state and hands it to the shared walker steps, which do the moving. Start opens
 * the first leg, Update advances it each frame, and StayAndMove and MovingtheObjectRandomly are
 * the entries for resting and for a new leg. Hits by thrown items take a separate path to the game
 * manager's voice.
 */
#include "game/gameplay/characters/Baby.h"

#include "game/gameplay/characters/WalkerSteps.h"
#include "game/gameplay/player/PlayerDetection.h"

void Baby::Register(platform::TypeBuilder<Baby>& t) {
  using B = Baby;
  t.Field("player", &B::player)
      .Field("gameManager", &B::gameManager)
      .Field("animator", &B::animator)
      .Field("agent", &B::agent)
      .Field("runawayDestination", &B::runawayDestination)
      .Field("runawayDistance", &B::runawayDistance)
      .Field("lookingSpeed", &B::lookingSpeed)
      .Field("time", &B::time)
      .Field("StartMove", &B::StartMove);
  t.Op<&B::StayAndMove>("StayAndMove")
      .Op<&B::AngryReaction>("AngryReaction")
      .Op<&B::MovingtheObjectRandomly>("MovingtheObjectRandomly");
}
PLATFORM_REGISTER_COMPONENT(Baby);

void Baby::Awake() {
  // A later baby does not replace the one already held.
  if (!instance) instance = this;
}

void Baby::Start() {
  player = world().FindObjectOfType<PlayerDetection>();
  gameManager = world().FindObjectOfType<GameManager>();
  agent = GetComponent<platform::NavMeshAgent>();
  // The first leg is started last because it works on this object, whose agent is set just above.
  MovingtheObjectRandomly();
}

void Baby::Update() { walker::Walk(*this); }

// Re-enabled, its first arrival test ends the leg it was on.
void Baby::OnDisable() { runawayDestination = transform().position(); }

void Baby::OnCollisionEnter(const platform::Contact& other) {
  if (walker::HitByThrownItem(other)) AngryReaction();
}

void Baby::StayAndMove() { walker::Rest(*this); }

void Baby::AngryReaction() {
  // Without a game manager the hit passes silently.
  if (gameManager) gameManager->AngryFemaleSound();
}

void Baby::MovingtheObjectRandomly() { walker::StartLeg(*this, true); }
