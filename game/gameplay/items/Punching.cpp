#include "game/gameplay/items/Punching.h"

#include "game/gameplay/characters/Granny.h"
#include "platform/ui/ParticleSystem.h"

// The punch is filled in later; the members exist so the player controller and the scene bind
// against them, and each does nothing.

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

void Punching::Attack(bool) {}
void Punching::HitGranny() {}
void Punching::HitOther() {}
void Punching::DisablePunch() {}
