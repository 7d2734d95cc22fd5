/*
 * Starts, stops and times an effect without simulating it: a start stamps the world clock and
 * bumps a counter, and isPlaying compares that stamp with the duration. Nothing ticks per frame,
 * so playing_ stays true after a play without loop has run out.
 */
#include "platform/ui/ParticleSystem.h"

namespace platform {

void ParticleSystem::Register(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("color", &ParticleSystem::color)
      .Op<&ParticleSystem::Play>("Play")
      .Op<&ParticleSystem::Stop>("Stop");
}
PLATFORM_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::OnEnable() {
  // Starts this effect alone; Play would also start the children, whatever their own playOnAwake
  // says.
  if (playOnAwake) PlayOne();
}

void ParticleSystem::PlayOne() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  startTime_ = world().time().time;
  ++playCount_;
}

void ParticleSystem::Play() {
  PlayOne();
  for (size_t i = 0; i < gameObject().ChildCount(); ++i)
    for (ParticleSystem* child : gameObject().GetChild(i)->GetComponents<ParticleSystem>()) child->Play();
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
  return playing_ && (loop || world().time().time - startTime_ < duration);
}

}  // namespace platform
