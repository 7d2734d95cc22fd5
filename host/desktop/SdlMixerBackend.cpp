/*
 * Plays clips on a fixed pool of mixer channels and remembers which channel and chunk each voice
 * was given. Play gets the chunk, lets the mixer pick a channel and records the pair under the
 * voice; stopping and volume changes look the voice up and first check that its channel still
 * carries that chunk. Chunks, read from disk or synthesised, are cached by clip name until the
 * destructor frees them.
 */
#include "host/desktop/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace host {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and anything above 1 stays at 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerBackend::SdlMixerBackend(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    platform::Log::Warningf("sound: no audio device ({}); playing silently", SDL_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!open_) return;
  // Playback stops before the chunks it reads from are freed.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkOf(const platform::AudioClip& clip) {
  if (auto it = chunks_.find(clip.Name()); it != chunks_.end()) return it->second;
  std::string file = clip.file.empty() ? "sounds/" + clip.Name() + ".wav" : clip.file;
  std::string path = assetsDir_ + "/" + file;
  Mix_Chunk* chunk = nullptr;
  if (std::filesystem::exists(path)) {
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) platform::Log::Warningf("sound '{}': {}: {}", clip.Name(), path, Mix_GetError());
  }
  if (!chunk) {
    // A soft tone whose pitch comes from the name, as long as the clip says (at most 2 s).
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Raw samples are not converted on loading, so the tone is made at the rate and channel count
    // the mixer really opened with.
    Mix_QuerySpec(&frequency, &format, &channels);
    const float pitch = 330.0f + static_cast<float>(std::hash<std::string>{}(clip.Name()) % 12) * 55.0f;
    const int frames = static_cast<int>(std::clamp(clip.length, 0.05f, 2.0f) * static_cast<float>(frequency));
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * channels * sizeof(int16_t));
    auto* samples = reinterpret_cast<int16_t*>(bytes.data());
    for (int i = 0; i < frames; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frequency);
      // Rises over the first 12.5 ms, which avoids a click, then decays: after 0.5 s about 0.135
      // of the level is left.
      float envelope = std::min(1.0f, t * 80) * std::exp(-4.0f * t);
      auto s = static_cast<int16_t>(std::sin(6.2831853f * pitch * t) * envelope * 6000.0f);
      for (int c = 0; c < channels; ++c) samples[i * channels + c] = s;
    }
    chunk = Mix_QuickLoad_RAW(bytes.data(), static_cast<Uint32>(bytes.size()));
    // The chunk points into these samples rather than copying them; moving the vector keeps its
    // heap block, so the pointer stays valid.
    toneBuffers_.push_back(std::move(bytes));
  }
  chunks_[clip.Name()] = chunk;
  return chunk;
}

bool SdlMixerBackend::StillPlaying(const Channel& c) const {
  // The mixer reuses finished channels, so a busy channel alone does not prove that this voice is
  // still on it.
  return c.channel >= 0 && Mix_Playing(c.channel) && Mix_GetChunk(c.channel) == c.chunk;
}

bool SdlMixerBackend::IsPlaying(platform::VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && StillPlaying(it->second);
}

void SdlMixerBackend::Play(const platform::AudioPlay& play, const platform::AudioClip& clip) {
  if (!open_) return;
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, play.loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: this one is dropped
  // A voice that used this channel before has ended.
  std::erase_if(voices_, [channel](const auto& v) { return v.second.channel == channel; });
  voices_[play.voice] = {channel, chunk};
  Mix_Volume(channel, MixVolume(play.volume));
  // SetPaused only reached the channels in use at that time, so a sound started during a pause is
  // paused here.
  if (paused_) Mix_Pause(channel);
}

void SdlMixerBackend::Stop(platform::VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (StillPlaying(it->second)) Mix_HaltChannel(it->second.channel);
  voices_.erase(it);
}

void SdlMixerBackend::SetVolume(platform::VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && StillPlaying(it->second)) Mix_Volume(it->second.channel, MixVolume(volume));
}

void SdlMixerBackend::SetPaused(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace host
