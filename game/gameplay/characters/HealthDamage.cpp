/*
 * Takes a share off the cat's health bar on a touch and fails the level when the bar is empty. A
 * counted touch clears canDamage and a delayed ResetDamage sets it again, so touches in between
 * are only logged. The bar comes from the game controller, through a delayed call after each
 * enable.
 */
#include "game/gameplay/characters/HealthDamage.h"

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/ui/Image.h"

#include <algorithm>

void HealthDamage::Register(platform::TypeBuilder<HealthDamage>& t) {
  using H = HealthDamage;
  t.Field("PlayerHealth", &H::PlayerHealth)
      .Field("damageAmount", &H::damageAmount)
      .Field("damageCooldown", &H::damageCooldown)
      .Field("canDamage", &H::canDamage);
  t.Op<&H::AssignHealth>("AssignHealth").Op<&H::offHit>("offHit").Op<&H::ResetDamage>("ResetDamage");
}
PLATFORM_REGISTER_COMPONENT(HealthDamage);

void HealthDamage::OnEnable() { Invoke("AssignHealth", kAssignDelay); }

void HealthDamage::AssignHealth() {
  if (GameManager::instance) PlayerHealth = GameManager::instance->PlayerHealth;
}

void HealthDamage::OnTriggerEnter(const platform::Contact& other) {
  if (canDamage && other.gameObject && other.gameObject->CompareTag("Player")) {
    platform::Log::Warning("is Damaging");
    Damage();
  } else {
    platform::Log::Warning("canNot Damaging");
  }
}

// At 0 every later counted touch fails the level again: the fail panel stays the answer.
void HealthDamage::Damage() {
  // Leaves before canDamage is cleared, so a touch without a bar starts no cooldown.
  if (!PlayerHealth) return;
  canDamage = false;
  if (auto& gm = GameManager::instance) {
    gm->VibrationCalling();
    gamecore::Show(gm->HitPanel, true);
    gm->Crying_Cat();
    Invoke("offHit", kHitPanelSeconds);
  }
  // The clamp stops the bar at its ends: 0.05 left less 0.1 gives 0, which the test below takes as
  // empty.
  PlayerHealth->SetFillAmount(std::clamp(PlayerHealth->fillAmount() - damageAmount, 0.0f, 1.0f));
  if (PlayerHealth->fillAmount() <= 0) {
    platform::Log::Info("Game Over");
    if (GameManager::instance) GameManager::instance->FailGame();
  }
  Invoke("ResetDamage", damageCooldown);
}

void HealthDamage::offHit() {
  if (GameManager::instance) gamecore::Show(GameManager::instance->HitPanel, false);
}

void HealthDamage::ResetDamage() { canDamage = true; }
