/*
 * Runs a punch as a chain of delayed calls. Attack starts the stretch tween and schedules
 * HitGranny or HitOther, either of which plays its effects and schedules DisablePunch, which
 * switches the glove's object off. isAttack is set for the whole chain, so a second Attack in that
 * time is dropped, not queued. OnDisable breaks the chain at whatever step it has reached.
 */
#include "game/gameplay/player/Punching.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/ParticleSystem.h"

namespace {

constexpr int kAxisZ = 2;
constexpr float kStretchOut = 6;
constexpr float kStretchBack = 0.2f;
constexpr float kStretchSeconds = 0.15f;
constexpr float kStretchHold = 0.05f;
constexpr float kHitMomDelay = 0.1f;
constexpr float kHitOtherDelay = 0.15f;
constexpr float kHideDelay = 0.25f;

void PlayEffect(const platform::Ref<platform::ParticleSystem>& effect) {
  if (effect) effect->Play();
}

}  // namespace

void Punching::Register(platform::TypeBuilder<Punching>& t) {
  using P = Punching;
  t.Field("granny", &P::granny)
      .Field("BoxStretch", &P::BoxStretch)
      .Field("PunchParticles", &P::PunchParticles)
      .Field("dustParticles", &P::dustParticles)
      .Field("isAttack", &P::isAttack);
  t.Op<&P::Attack>("Attack")
      .Op<&P::HitGranny>("HitGranny")
      .Op<&P::HitOther>("HitOther")
      .Op<&P::DisablePunch>("DisablePunch");
}
PLATFORM_REGISTER_COMPONENT(Punching);

// A glove hidden in the middle of a punch starts the next one afresh.
void Punching::OnDisable() {
  // Without this, a hit or hide left over from the interrupted punch could fire during the next
  // one.
  CancelInvoke();
  isAttack = false;
}

void Punching::Attack(bool isGranny) {
  if (isAttack) return;
  platform::Log::Info("Attack Punch");
  isAttack = true;
  if (BoxStretch) {
    platform::Ref<platform::GameObject> stretch = BoxStretch;
    platform::TweenOptions out;
    // The callback holds its own reference to the stretched part and tests it again, since the
    // part may be gone by the time the first tween ends.
    out.onComplete = [stretch] {
      if (!stretch) return;
      platform::TweenOptions back;
      back.delay = kStretchHold;
      platform::TweenLocalScaleAxis(*stretch, kAxisZ, kStretchBack, kStretchSeconds, back);
    };
    platform::TweenLocalScaleAxis(*BoxStretch, kAxisZ, kStretchOut, kStretchSeconds, out);
  }
  // The aim decided what the punch meets; Mom is reached at any distance.
  if (isGranny)
    Invoke<&Punching::HitGranny>(kHitMomDelay);
  else
    Invoke<&Punching::HitOther>(kHitOtherDelay);
}

void Punching::HitGranny() {
  PlayEffect(PunchParticles);
  if (GameManager::instance) GameManager::instance->PunchSound();
  if (granny) {
    if (granny->animator) granny->animator->Play("HitPunch");
    granny->PunchHit();
  }
  // Counted from the hit, so the glove goes at 0.1 + 0.25 = 0.35 s here and at 0.15 + 0.25 = 0.4 s
  // after HitOther. The stretch needs 0.15 + 0.05 + 0.15 = 0.35 s; changing one delay means
  // checking the others.
  Invoke<&Punching::DisablePunch>(kHideDelay);
}

void Punching::HitOther() {
  if (GameManager::instance) {
    GameManager::instance->PunchSound();
    gamecore::Show(GameManager::instance->EnvVideoPickups, true);
  }
  PlayEffect(dustParticles);
  Invoke<&Punching::DisablePunch>(kHideDelay);
}

void Punching::DisablePunch() {
  gameObject().SetActive(false);
  isAttack = false;
}
