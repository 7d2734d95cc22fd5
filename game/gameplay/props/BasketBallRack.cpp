/*
 * Plays the confetti and the sound each time an object tagged "Ball" enters the trigger; either
 * one may be unset, and a ball that enters again sets both off again.
 */
#include "game/gameplay/props/BasketBallRack.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/ParticleSystem.h"

void BasketBallRack::Register(platform::TypeBuilder<BasketBallRack>& t) {
  t.Field("ConfettiFx", &BasketBallRack::ConfettiFx).Field("wowsound", &BasketBallRack::wowsound);
  t.Op<&BasketBallRack::PlayParticles>("PlayParticles");
}
PLATFORM_REGISTER_COMPONENT(BasketBallRack);

void BasketBallRack::OnTriggerEnter(const platform::Contact& other) {
  if (other.gameObject && other.gameObject->CompareTag("Ball")) PlayParticles();
}

void BasketBallRack::PlayParticles() {
  if (ConfettiFx) ConfettiFx->Play();
  if (wowsound) wowsound->Play();
}
