#pragma once

#include "platform/audio/Audio.h"

#include <memory>
#include <vector>

namespace platform {

// A place sounds come from: its own clip (played, stopped, looped) and any number of overlapping
// one-shots. Disabling it silences everything it started.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  // Plays the clip each time the source is enabled.
  bool playOnAwake = true;

  static void Register(TypeBuilder<AudioSource>& t);

  void OnEnable() override;
  void OnDisable() override;

  // The own clip from its start, cutting off the previous play of it (one-shots go on).
  void Play();
  // Stops the own clip and the one-shots.
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  void SetClip(std::shared_ptr<AudioClip> newClip) { clip = std::move(newClip); }
  void SetVolume(float v);
  // The own clip or a one-shot is sounding; sound time is unscaled and halts under the listener pause.
  bool isPlaying() const;

 private:
  VoiceId main_ = 0;
  std::vector<VoiceId> oneShots_;
};

}  // namespace platform
