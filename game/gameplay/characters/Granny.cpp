#include "game/gameplay/characters/Granny.h"

#include "game/gameplay/characters/Wander.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/onboarding/Tutorial.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

#include <string_view>

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kRunAwayHint = "Ran Away From Mom and Hide To Survive";
constexpr float kWalkMoveSpeed = 0.25f;  // "MoveSpeed" of a leg
constexpr float kRunMoveSpeed = 1;       // "MoveSpeed" of a chase

}  // namespace

void Granny::Register(platform::TypeBuilder<Granny>& t) {
  using G = Granny;
  t.Field("player", &G::player)
      .Field("gameManager", &G::gameManager)
      .Field("animator", &G::animator)
      .Field("FollowPlayer", &G::FollowPlayer)
      .Field("Isplaying", &G::Isplaying)
      .Field("StartMove", &G::StartMove)
      .Field("agent", &G::agent)
      .Field("runawayDestination", &G::runawayDestination)
      .Field("runawayDistance", &G::runawayDistance)
      .Field("lookingSpeed", &G::lookingSpeed)
      .Field("time", &G::time)
      .Field("bats", &G::bats)
      .Field("HitParticles", &G::HitParticles)
      .Field("SpecialHit", &G::SpecialHit)
      .Field("chasingSound", &G::chasingSound);
  t.Op<&G::GrannyMoveStart>("GrannyMoveStart")
      .Op<&G::SetGrannyState>("SetGrannyState")
      .Op<&G::GrannyFollow>("GrannyFollow")
      .Op<&G::PunchHit>("PunchHit")
      .Op<&G::ShowEffect>("ShowEffect")
      .Op<&G::AngryReaction>("AngryReaction")
      .Op<&G::StopFollowPlayer>("StopFollowPlayer")
      .Op<&G::StartFollowPlayer>("StartFollowPlayer")
      .Op<&G::AttackPlayer>("AttackPlayer")
      .Op<&G::ChasingStatus>("ChasingStatus")
      .Op<&G::PlayHit>("PlayHit")
      .Op<&G::PlaySpecialHit>("PlaySpecialHit")
      .Op<&G::MovingtheObjectRandomly>("MovingtheObjectRandomly")
      .Op<&G::StartFollow>("StartFollow")
      .Op<&G::DisableHit>("DisableHit")
      .Op<&G::DisableSpecialHit>("DisableSpecialHit");
}
PLATFORM_REGISTER_COMPONENT(Granny);

// ---- Lifecycle ----

// A later copy leaves the registered one in place; a destroyed one reads as absent and is replaced.
void Granny::Awake() {
  if (!instance) instance = this;
}

void Granny::Start() {
  player = world().FindObjectOfType<PlayerDetection>();
  gameManager = world().FindObjectOfType<GameManager>();
  agent = GetComponent<platform::NavMeshAgent>();
  if (agent) agent->speed = kWalkSpeed;
  // Started before her first frame (she was switched on in that frame): her first leg needs the agent.
  if (StartMove) MovingtheObjectRandomly();
}

void Granny::Update() {
  if (!StartMove || !Isplaying) return;
  // The leg timer runs during a chase too; only a new leg from here or the end of a chase resets it.
  time += world().deltaTime();
  if (FollowPlayer) {
    StartFollowPlayer();
    return;
  }
  if (platform::Distance(transform().position(), runawayDestination) < kArrivalDistance || time >= kLegTimeout) {
    time = 0;
    MovingtheObjectRandomly();
  }
}

// Re-enabled, her first arrival test then starts a new leg at once.
void Granny::OnDisable() { runawayDestination = transform().position(); }

// ---- Starting and pausing ----

void Granny::GrannyMoveStart() {
  if (StartMove) return;
  MovingtheObjectRandomly();
  StartMove = true;
}

void Granny::SetGrannyState(bool en) {
  // A panel closing after the catch must not set her walking again.
  if (en && !Isplaying) return;
  StartMove = en;
  if (agent) agent->SetEnabled(en);
  if (en) MovingtheObjectRandomly();
}

// ---- Wandering ----

void Granny::MovingtheObjectRandomly() {
  if (!gameObject().activeInHierarchy()) return;
  runawayDestination = RandomNavmeshPoints();
  if (agent) {
    agent->isStopped = false;
    if (agent->enabled()) agent->SetDestination(runawayDestination);
  }
  if (animator) animator->SetFloat("MoveSpeed", kWalkMoveSpeed);
  if (agent) agent->speed = kWalkSpeed;
  if (GameManager::instance) GameManager::instance->FootStepsSound();
  Direction_Manager(runawayDestination);
}

Vec3 Granny::RandomNavmeshPoints() {
  return wander::RandomNavmeshPoint(world(), transform().position(), runawayDistance);
}

void Granny::Direction_Manager(Vec3 point) {
  wander::TurnToward(transform(), point, lookingSpeed * world().deltaTime());
}

void Granny::LookPlayer(float speed) {
  if (player) wander::TurnToward(transform(), player->transform().position(), speed * world().deltaTime());
}

// ---- The chase ----

void Granny::StartFollowPlayer() {
  if (!player) return;
  LookPlayer(kChaseTurnRate);
  Vec3 cat = player->transform().position();
  float distance = platform::Distance(transform().position(), cat);
  if (distance > kGiveUpDistance) {
    // The game controller is not told: its survival timer from the last hit runs on.
    StopFollowPlayer();
    return;
  }
  if (distance < kCatchDistance) {
    AttackPlayer();
  } else if (agent && agent->enabled()) {
    // Asked again, the crowd plans her path anew; a cat that has hardly moved keeps the old one
    // (she still ends well inside her catch distance of it).
    if (!agent->hasPath() || platform::Distance(agent->destination(), cat) > kRetargetDistance) agent->SetDestination(cat);
  }
}

void Granny::StartFollow() {
  ChasingStatus(true);
  if (animator) animator->SetFloat("MoveSpeed", kRunMoveSpeed);
  if (agent) {
    agent->speed = kChaseSpeed;
    agent->isStopped = false;
  }
  FollowPlayer = true;
  for (auto& bat : bats)
    if (bat) bat->SetActive(false);
  if (!bats.empty()) {
    auto& chosen = bats[static_cast<size_t>(world().random().Range(0, static_cast<int>(bats.size())))];
    if (chosen) chosen->SetActive(true);
  }
}

void Granny::StopFollowPlayer() {
  for (auto& bat : bats)
    if (bat) bat->SetActive(false);
  ChasingStatus(false);
  time = 0;
  FollowPlayer = false;
  MovingtheObjectRandomly();
}

void Granny::AttackPlayer() {
  if (gameManager) gameManager->DisableSteps();
  if (animator) {
    animator->SetFloat("MoveSpeed", 0);
    animator->SetTrigger("Attack");
  }
  if (gameManager) {
    gameManager->CatDieSound();
    gameManager->FailGame();
  }
  // The weapon stays in her hand and the chase flag stays set; nothing of her runs any more.
  if (agent) agent->SetEnabled(false);
  ChasingStatus(false);
  Isplaying = false;
}

void Granny::ChasingStatus(bool en) {
  if (chasingSound) chasingSound->SetActive(en);
  // The skill zones are out of reach while she runs after the cat.
  if (gameManager && gameManager->EnvVideoPickups) gameManager->EnvVideoPickups->SetActive(!en);
}

// ---- Being hit ----

namespace {

// A new hit restarts the effect from the beginning rather than cutting the new one short.
void RestartEffect(Granny& mom, const platform::Ref<GameObject>& effect, std::string_view hide, float seconds) {
  if (!effect) return;
  if (effect->activeSelf()) {
    effect->SetActive(false);
    mom.CancelInvoke(hide);
  }
  effect->SetActive(true);
  mom.Invoke(hide, seconds);
}

}  // namespace

void Granny::GrannyFollow(bool special) {
  if (special)
    PlaySpecialHit();
  else
    PlayHit();
  AngryReaction();
  if (gameManager) gameManager->StartCalCulateSurvival();
  // Already standing: the chase start scheduled by the earlier hit (or the running effect) stands.
  if (!agent || agent->isStopped) return;
  agent->isStopped = true;
  Invoke("StartFollow", kHitChaseDelay);
}

void Granny::PunchHit() {
  if (gameManager) gameManager->AngryFemaleSound();
  RestartEffect(*this, SpecialHit, "DisableSpecialHit", kPunchEffectTime);
  if (gameManager) gameManager->StartCalCulateSurvival();
  if (agent && !agent->isStopped) {
    agent->isStopped = true;
    Invoke("StartFollow", kPunchChaseDelay);
  }
  if (Tutorial::instance) Tutorial::instance->ShowMsg(kRunAwayHint);
}

void Granny::ShowEffect(bool show) {
  if (show) {
    // She stands until the game controller ends the effect; nothing is scheduled here.
    if (agent) agent->isStopped = true;
    if (animator) animator->SetFloat("MoveSpeed", 0);
    return;
  }
  AngryReaction();
  Invoke("StartFollow", kEffectChaseDelay);
  if (gameManager) gameManager->StartCalCulateSurvival();
  if (Tutorial::instance) Tutorial::instance->ShowMsg(kRunAwayHint);
}

void Granny::AngryReaction() {
  if (animator) animator->SetTrigger("AngryPointingGesture");
  if (gameManager) gameManager->AngryFemaleSound();
}

void Granny::PlayHit() { RestartEffect(*this, HitParticles, "DisableHit", kHitEffectTime); }

void Granny::PlaySpecialHit() { RestartEffect(*this, SpecialHit, "DisableSpecialHit", kHitEffectTime); }

void Granny::DisableHit() {
  if (HitParticles) HitParticles->SetActive(false);
}

void Granny::DisableSpecialHit() {
  if (SpecialHit) SpecialHit->SetActive(false);
}
