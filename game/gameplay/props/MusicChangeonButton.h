#pragma once
// Background music: the first track from the first frame, the next one at each press of its
// button, round to the first after the last.
#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class MusicChangeonButton : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<MusicChangeonButton>& t);

  std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
  platform::Ref<platform::AudioSource> audioSource;  // taken at the first frame

  void Start() override;
  void ChangeMusic();

  int currentTrackIndex() const { return currentTrackIndex_; }

 private:
  void PlayTrack();

  int currentTrackIndex_ = 0;
};
