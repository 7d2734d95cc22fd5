/*
 * Moves the mouse by a tween out of its house, then by the navigation agent from one random point
 * to the next. Update ends a leg on arrival or timeout, and StayAndMove rests briefly before a
 * delayed call starts another. isMove is true only during a leg; ResetMouse breaks the cycle at
 * whatever stage it is in.
 */
#include "game/gameplay/characters/Mouse.h"

#include "game/gameplay/characters/Wander.h"
#include "game/gameplay/core/GameManager.h"
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>

namespace {
constexpr int kAxisZ = 2;
}  // namespace

void Mouse::Register(platform::TypeBuilder<Mouse>& t) {
  using M = Mouse;
  t.Field("startPos", &M::startPos)
      .Field("agent", &M::agent)
      .Field("runawayDestination", &M::runawayDestination)
      .Field("runawayDistance", &M::runawayDistance)
      .Field("lookingSpeed", &M::lookingSpeed)
      .Field("time", &M::time)
      .Field("isMove", &M::isMove);
  t.Op<&M::MouseMoveStart>("MouseMoveStart")
      .Op<&M::ResetMouse>("ResetMouse")
      .Op<&M::StayAndMove>("StayAndMove")
      .Op<&M::MovingtheObjectRandomly>("MovingtheObjectRandomly");
}
PLATFORM_REGISTER_COMPONENT(Mouse);

void Mouse::Start() {
  agent = GetComponent<platform::NavMeshAgent>();
  // Home is the local position held at this moment; ResetMouse tweens back to it.
  startPos = transform().localPosition();
}

void Mouse::Update() {
  if (!isMove) return;
  time += world().deltaTime();
  if (platform::Distance(transform().position(), runawayDestination) < kArrivalDistance || time >= kLegTimeout) StayAndMove();
}

// Re-enabled mid-leg, the next arrival test ends that leg.
void Mouse::OnDisable() { runawayDestination = transform().position(); }

void Mouse::MouseMoveStart() {
  if (isMove) return;
  platform::Ref<Mouse> self(this);
  // The id is kept so that ResetMouse can kill a run still under way; the callback zeroes it once
  // the run is done.
  runOut_ = platform::TweenLocalPositionAxis(gameObject(), kAxisZ, kOutZ, kRunOutSeconds, {.onComplete = [self] {
    if (!self) return;
    self->runOut_ = 0;
    self->MovingtheObjectRandomly();
  }});
}

void Mouse::MovingtheObjectRandomly() {
  time = 0;
  runawayDestination = wander::RandomNavmeshPoint(world(), transform().position(), runawayDistance);
  if (agent) {
    agent->isStopped = false;
    // StayAndMove switched the agent off, so it goes on again before it gets a destination.
    agent->SetEnabled(true);
    agent->SetDestination(runawayDestination);
  }
  isMove = true;
  if (GameManager::instance) GameManager::instance->FootStepsSound();
  // Capped at a full turn step: at rate 5 a 0.3 s frame would give 1.5, while a 0.02 s frame gives
  // 0.1.
  wander::TurnToward(transform(), runawayDestination, std::min(lookingSpeed * world().deltaTime(), 1.0f));
}

void Mouse::StayAndMove() {
  // Cleared first so that Update neither times the rest nor ends the same leg twice.
  isMove = false;
  if (agent) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
  Invoke("MovingtheObjectRandomly", kRestSeconds);
}

// Called home, nothing already on its way may send the mouse out again behind the closed door.
void Mouse::ResetMouse() {
  CancelInvoke("MovingtheObjectRandomly");
  if (runOut_) world().tweens().Kill(runOut_);
  runOut_ = 0;
  isMove = false;
  if (agent) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
  platform::TweenLocalPosition(gameObject(), startPos, kHomeSeconds);
  platform::TweenLocalRotation(gameObject(), platform::Vec3(0), kHomeSeconds);
}
