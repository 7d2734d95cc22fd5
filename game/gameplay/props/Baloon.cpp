#include "game/gameplay/props/Baloon.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/ParticleSystem.h"

// The pop and the respawn are filled in later; the members exist so items and the scene bind
// against them, and each does nothing.

void Baloon::Register(platform::TypeBuilder<Baloon>& t) {
  t.Field("Baloons", &Baloon::Baloons)
      .Field("baloonObject", &Baloon::baloonObject)
      .Field("confettiFx", &Baloon::confettiFx)
      .Field("isPos", &Baloon::isPos)
      .Field("baloonpopsound", &Baloon::baloonpopsound);
  t.Op<&Baloon::Effect>("Effect")
      .Op<&Baloon::EnableBallonObject>("EnableBallonObject")
      .Op<&Baloon::BaloonPop>("BaloonPop");
}
PLATFORM_REGISTER_COMPONENT(Baloon);

void Baloon::Effect() {}
void Baloon::EnableBallonObject() {}
void Baloon::BaloonPop() {}
