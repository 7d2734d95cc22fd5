/*
 * Runs a fighter that picks its action afresh each frame from its distance to the player: punch,
 * chase, or idle and stroll. The actions steer the navigation agent and set one of three animator
 * poses. Hits arrive separately through the trigger, which lowers the health that Update checks;
 * at zero the object is switched off, and OnDisable then hides the player's bat.
 */
#include "game/gameplay/characters/EnemyAI.h"

#include "game/gameplay/characters/Wander.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ui/Image.h"

#include <algorithm>

using platform::Vec3;

void EnemyAI::Register(platform::TypeBuilder<EnemyAI>& t) {
  using E = EnemyAI;
  t.Field("agent", &E::agent)
      .Field("player", &E::player)
      .Field("detectRange", &E::detectRange)
      .Field("attackRange", &E::attackRange)
      .Field("idleWalkDelay", &E::idleWalkDelay)
      .Field("walkSpeed", &E::walkSpeed)
      .Field("chaseSpeed", &E::chaseSpeed)
      .Field("PlayerHealt", &E::PlayerHealt)
      .Field("health", &E::health)
      .Field("anim", &E::anim)
      .Field("nextStateTime", &E::nextStateTime)
      .Field("randomPoint", &E::randomPoint)
      .Field("sound", &E::sound);
  t.Op<&E::SetIdleState>("SetIdleState")
      .Op<&E::SetWalkState>("SetWalkState")
      .Op<&E::SetPunchState>("SetPunchState")
      .Op<&E::death>("death")
      .Op<&E::offhit>("offhit")
      .Op<&E::offPanel>("offPanel");
}
PLATFORM_REGISTER_COMPONENT(EnemyAI);

void EnemyAI::Start() {
  if (GameManager::instance) player = GameManager::instance->Player;
  anim = GetComponent<platform::Animator>();
  // The first idle decision waits one full delay.
  nextStateTime = static_cast<float>(world().time().time) + idleWalkDelay;
}

void EnemyAI::Update() {
  if (player) {
    float d = platform::Distance(transform().position(), player->transform().position());
    // The nearer range is tested first, so it wins where both hold. With ranges 2 and 10, a
    // distance of 2 attacks, 6 chases and 12 idles.
    if (d <= attackRange) {
      Attack();
    } else if (d <= detectRange) {
      Chase();
    } else {
      IdleDecision();
    }
  }
  if (PlayerHealt <= 0) gameObject().SetActive(false);
}

// The punch is a pose only: the cat loses health to the damage triggers, not to the fighter.
void EnemyAI::Attack() {
  if (agent) {
    agent->isStopped = true;
    agent->speed = 0;
  }
  // The turn fraction is capped at 1 so that a long frame cannot turn past the player: a rate of 5
  // over 0.3 s would give 1.5.
  wander::TurnToward(transform(), player->transform().position(), std::min(kTurnRate * world().deltaTime(), 1.0f));
  SetPunchState();
}

void EnemyAI::Chase() {
  if (!agent) return;
  agent->isStopped = false;
  agent->speed = chaseSpeed;
  agent->SetDestination(player->transform().position());
  // Only the pose changes on arrival; the agent keeps its destination and follows again when the
  // player moves off.
  if (agent->remainingDistance() <= agent->stoppingDistance) {
    SetIdleState();
  } else {
    SetWalkState();
  }
}

void EnemyAI::IdleDecision() {
  float now = static_cast<float>(world().time().time);
  // Between decisions the last orders stand, so a fighter that has just lost the player may run on
  // for a while. With a delay of 4 s, a decision at 20 s holds until the clock passes 24.
  if (now <= nextStateTime) return;
  nextStateTime = now + idleWalkDelay;
  if (world().random().Range(0, 2) == 0) {
    if (agent) {
      agent->isStopped = true;
      agent->speed = 0;
    }
    SetIdleState();
    return;
  }
  if (agent) {
    agent->isStopped = false;
    agent->speed = walkSpeed;
  }
  // The point is drawn around the current position, so strolls can drift away from the starting
  // place.
  randomPoint = wander::RandomNavmeshPoint(world(), transform().position(), kStrollRadius);
  if (agent) agent->SetDestination(randomPoint);
  SetWalkState();
}

void EnemyAI::OnTriggerEnter(const platform::Contact& other) {
  if (!other.gameObject || !other.gameObject->CompareTag("Stick")) return;
  if (GameManager::instance) gamecore::Show(GameManager::instance->HitPanel, true);
  if (sound) sound->Play();
  if (anim) anim->SetBool("GetHit", true);
  // The pose and the panel are reset by separate timers because each has its own duration.
  Invoke("offhit", kGetHitSeconds);
  Invoke("offPanel", kHitPanelSeconds);
  PlayerHealt -= kHitDamage;
  // The bar shows health as a share of 100.
  if (health) health->SetFillAmount(PlayerHealt / 100);
  platform::Log::Warningf("PlayerHealth is {}", PlayerHealt);
}

// Also runs while the scene is torn down, when the cat and its bat may already be gone.
void EnemyAI::OnDisable() {
  if (PlayerDetection::instance) gamecore::Show(PlayerDetection::instance->Baseball, false);
}

// Writing all three flags each time keeps the poses exclusive: setting one clears the others.
void EnemyAI::SetPose(bool idle, bool walk, bool punch) {
  if (!anim) return;
  anim->SetBool("Idle", idle);
  anim->SetBool("Walk", walk);
  anim->SetBool("Punch", punch);
}

void EnemyAI::SetIdleState() { SetPose(true, false, false); }
void EnemyAI::SetWalkState() { SetPose(false, true, false); }
void EnemyAI::SetPunchState() { SetPose(false, false, true); }

void EnemyAI::death() {
  if (!anim) return;
  anim->SetBool("Death", true);
  anim->SetBool("Death", false);
}

void EnemyAI::offhit() {
  if (anim) anim->SetBool("GetHit", false);
}

void EnemyAI::offPanel() {
  if (GameManager::instance) gamecore::Show(GameManager::instance->HitPanel, false);
}
