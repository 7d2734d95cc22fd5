#pragma once
// The steps the resting walkers (the baby, the other characters) share: they walk a leg to a random
// point of the mesh, rest 6 s at its end, and answer a thrown item that hits them with an angry voice.
#include "game/gameplay/characters/Wander.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

namespace walker {

inline constexpr float kArrivalDistance = 2;
inline constexpr float kLegTimeout = 35;
inline constexpr float kRestTime = 6;

// A new leg: the timer from 0, a fresh destination, walking, footsteps and one turn toward it.
// `readyTrigger`: the walker's animator also takes the "readyToRun" trigger.
template <class W>
void StartLeg(W& w, bool readyTrigger) {
  w.time = 0;
  w.runawayDestination = wander::RandomNavmeshPoint(w.world(), w.transform().position(), w.runawayDistance);
  if (w.agent) {
    w.agent->isStopped = false;
    w.agent->SetDestination(w.runawayDestination);
  }
  if (w.animator) {
    if (readyTrigger) w.animator->SetTrigger("readyToRun");
    w.animator->SetBool("isWalk", true);
  }
  w.StartMove = true;
  if (GameManager::instance) GameManager::instance->FootStepsSound();
  wander::TurnToward(w.transform(), w.runawayDestination, w.lookingSpeed * w.world().deltaTime());
}

// Per frame while walking: the leg ends on arrival or after 35 s.
template <class W>
void Walk(W& w) {
  if (!w.StartMove) return;
  w.time += w.world().deltaTime();
  if (platform::Distance(w.transform().position(), w.runawayDestination) < kArrivalDistance || w.time >= kLegTimeout)
    w.StayAndMove();
}

template <class W>
void Rest(W& w) {
  w.StartMove = false;
  if (w.agent) w.agent->isStopped = true;
  if (w.animator) w.animator->SetBool("isWalk", false);
  w.Invoke("MovingtheObjectRandomly", kRestTime);
}

// A thrown item still in its flight when it touched us. The item ends its flight in its own contact
// callback, which may run before or after ours in the same step: it leaves the step's time behind.
inline bool HitByThrownItem(const platform::Contact& other) {
  platform::GameObject* o = other.gameObject.get();
  if (!o || !(o->CompareTag("Item") || o->CompareTag("Ball"))) return false;
  Item* item = o->GetComponent<Item>();
  return item && item->InAimedFlightThisStep();
}

}  // namespace walker
