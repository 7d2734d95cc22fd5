#pragma once
// A trigger that hurts the cat: each touch takes a tenth of its health bar, then waits out a
// cooldown; an empty bar loses the level.
#include "platform/core/World.h"

namespace platform {
class Image;
}  // namespace platform

class HealthDamage : public platform::Component {
 public:
  static constexpr float kAssignDelay = 2;
  static constexpr float kHitPanelSeconds = 1;

  static void Register(platform::TypeBuilder<HealthDamage>& t);

  platform::Ref<platform::Image> PlayerHealth;  // the cat's bar; the game controller's, 2 s after enable
  float damageAmount = 0.1f;
  float damageCooldown = 3;
  bool canDamage = true;

  void OnEnable() override;
  void OnTriggerEnter(const platform::Contact& other) override;

  // Delayed calls by name.
  void AssignHealth();
  void offHit();
  void ResetDamage();

 private:
  void Damage();
};
