#pragma once
// Complete: the other gameplay files build against this.
// A balloon that a thrown dart pops with confetti; 5 s later a balloon of a random variant comes
// back.
#include "platform/core/World.h"

#include <vector>

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

class Baloon : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Baloon>& t);

  std::vector<platform::Ref<platform::GameObject>> Baloons;  // one variant shows at a time
  platform::Ref<platform::GameObject> baloonObject;
  platform::Ref<platform::ParticleSystem> confettiFx;
  bool isPos = false;  // popped, waiting for the respawn
  platform::Ref<platform::AudioSource> baloonpopsound;

  void Start() override;
  void Effect();
  void EnableBallonObject();
  void BaloonPop();
};
