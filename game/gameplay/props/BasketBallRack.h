#pragma once
// The basketball hoop: a ball through its trigger brings confetti and a cheer.
#include "platform/core/World.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

class BasketBallRack : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<BasketBallRack>& t);

  platform::Ref<platform::ParticleSystem> ConfettiFx;
  platform::Ref<platform::AudioSource> wowsound;  // optional

  void OnTriggerEnter(const platform::Contact& other) override;
  void PlayParticles();
};
