#pragma once

#include "platform/audio/Audio.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace host {

// Mixes the world's sounds with SDL_mixer. A clip plays its `file` (a WAV under assets/), else
// sounds/<clip name>.wav, else a short tone made on the spot so a missing file is still heard.
// Without an audio device it stays silent and says so once.
class SdlMixerBackend final : public platform::AudioBackend {
 public:
  explicit SdlMixerBackend(std::string assetsDir);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  bool open() const { return open_; }
  // The voice is on a channel now (paused ones included).
  bool IsPlaying(platform::VoiceId voice) const;

  void Play(const platform::AudioPlay& play, const platform::AudioClip& clip) override;
  void Stop(platform::VoiceId voice) override;
  void SetVolume(platform::VoiceId voice, float volume) override;
  void SetPaused(bool paused) override;

 private:
  struct Channel {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkOf(const platform::AudioClip& clip);
  bool StillPlaying(const Channel& c) const;

  std::string assetsDir_;
  bool open_ = false;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<std::vector<uint8_t>> toneBuffers_;  // the made-up tones' samples, owned here
  std::unordered_map<platform::VoiceId, Channel> voices_;
};

}  // namespace host
