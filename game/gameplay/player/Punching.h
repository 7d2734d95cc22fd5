#pragma once
// Complete: the other gameplay files build against this.
// The skill glove: stretches out on a punch and hits Mom when she was aimed at, or anything else
// otherwise; then it hides until the next glove is granted.
#include "platform/core/World.h"

namespace platform {
class ParticleSystem;
}

class Granny;

class Punching : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Punching>& t);

  platform::Ref<Granny> granny;
  platform::Ref<platform::GameObject> BoxStretch;  // the part that stretches
  platform::Ref<platform::ParticleSystem> PunchParticles, dustParticles;
  bool isAttack = false;  // a punch is under way

  void OnDisable() override;

  void Attack(bool isGranny);
  void HitGranny();
  void HitOther();
  void DisablePunch();
};
