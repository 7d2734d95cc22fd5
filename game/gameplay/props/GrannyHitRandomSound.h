#pragma once
// Complete: the other gameplay files build against this.
// Plays a random hit voice each time the game controller gives Mom's angry reaction.
#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class GrannyHitRandomSound : public platform::Component {
 public:
  // The one created last.
  static inline platform::Ref<GrannyHitRandomSound> instance;

  static void Register(platform::TypeBuilder<GrannyHitRandomSound>& t);

  std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
  platform::Ref<platform::AudioSource> audioSource;  // taken at the first frame

  void Awake() override;
  void Start() override;
  void PlayRandomHitSound();
};
