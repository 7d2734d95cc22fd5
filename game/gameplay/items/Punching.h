#pragma once
// Complete: the other gameplay files build against this.
// The skill glove: stretches out on a punch and hits Mom or whatever else was aimed at. Filled in
// later; the operations are declared and do nothing yet.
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

  void Attack(bool isGranny);
  void HitGranny();
  void HitOther();
  void DisablePunch();
};
