#pragma once

#include "platform/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

using VoiceId = uint64_t;

// One sound started: what, from where, when (the world's unscaled time), how.
struct AudioPlay {
  VoiceId voice = 0;
  std::string clip;
  Ref<GameObject> source;
  std::string sourceName;
  double time = 0;
  float volume = 1;
  bool loop = false;
  bool oneShot = false;
};

// Where sounds go: the desktop host mixes them, tests and headless runs record them. A Play may
// come while paused; that sound waits for SetPaused(false) like the others.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const AudioPlay& play, const AudioClip& clip) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
};

// Plays nothing; keeps every call, in order.
class RecordingAudioBackend final : public AudioBackend {
 public:
  void Play(const AudioPlay& play, const AudioClip& clip) override;
  void Stop(VoiceId voice) override { stops_.push_back(voice); }
  void SetVolume(VoiceId voice, float volume) override { volumes_.push_back({voice, volume}); }
  void SetPaused(bool paused) override { pauses_.push_back(paused); }

  const std::vector<AudioPlay>& plays() const { return plays_; }
  const std::vector<VoiceId>& stops() const { return stops_; }
  const std::vector<bool>& pauses() const { return pauses_; }
  const std::vector<std::pair<VoiceId, float>>& volumes() const { return volumes_; }

 private:
  std::vector<AudioPlay> plays_;
  std::vector<VoiceId> stops_;
  std::vector<bool> pauses_;
  std::vector<std::pair<VoiceId, float>> volumes_;
};

// The world's sound: the voices that are playing, the listener pause, the backend. Sounds run on
// the unscaled clock (a paused game keeps its music); the listener pause, and the app's pause behind
// a full-screen ad, hold every voice, and voices started while held wait for it to lift.
class Audio final : public WorldSystem {
 public:
  explicit Audio(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  // The world's audio, added with a recording backend on first use.
  static Audio& Of(World& world);

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Unscaled seconds of sound time; it stands still while held.
  double Now() const { return now_; }

  VoiceId Start(const AudioClip& clip, GameObject* source, float volume, bool loop, bool oneShot);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  // Started, not stopped, and (unless looping) its clip's length not yet over.
  bool IsSounding(VoiceId voice) const;

  AudioBackend& backend() { return *backend_; }
  // Sends later sounds to another backend (the desktop host's mixer); voices already started stay
  // with the old one, which is dropped.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The recording backend, when that is the one in use.
  RecordingAudioBackend* recorder() { return recorder_; }

  // Plays of a clip recorded since the last Mark (0 without a recording backend).
  int Played(std::string_view clip) const;
  // Plays recorded since the last Mark, in order.
  std::vector<AudioPlay> PlaysSinceMark() const;
  void Mark();

  void OnInput(float dt) override;
  // Its input step notices the app's pause behind a full-screen ad.
  bool RunsWhilePaused() const override { return true; }

 private:
  void SendPause();

  struct Voice {
    double start;
    float length;
    bool loop;
  };
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recorder_ = nullptr;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  double now_ = 0;
  bool paused_ = false;     // the listener pause
  bool behindAd_ = false;   // the app is paused behind a full-screen ad
  bool sentPause_ = false;  // what the backend was last told
  size_t mark_ = 0;
};

}  // namespace platform
