/*
 * Keeps a table of sounding voices beside a backend that makes or records the sound. Starting a
 * voice stamps it with a private clock, which the per-frame input step advances unless sound is
 * held; that step also drops voices whose length has run out. Stop and volume calls reach the
 * backend only for voices still in the table.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

namespace platform {

void RecordingAudioBackend::Play(const AudioPlay& play, const AudioClip&) { plays_.push_back(play); }

Audio::Audio(World& world, std::unique_ptr<AudioBackend> backend) : world_(world), backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
  // Null for any other kind of backend, which makes the play queries answer zero or empty.
  recorder_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  recorder_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
  // SendPause forwards changes only, so a backend arriving mid-hold must be told here.
  if (sentPause_) backend_->SetPaused(true);
}

Audio& Audio::Of(World& world) {
  if (Audio* audio = world.Get<Audio>()) return *audio;
  return world.AddSystem<Audio>(world);
}

void Audio::SetPaused(bool paused) {
  paused_ = paused;
  SendPause();
}

void Audio::SendPause() {
  // Two reasons can overlap: if an ad closes while the listener pause is on, hold stays true and
  // the backend hears nothing.
  const bool hold = paused_ || behindAd_;
  if (hold == sentPause_) return;
  sentPause_ = hold;
  backend_->SetPaused(hold);
}

void Audio::OnInput(float) {
  // Behind a full-screen ad the app is paused, as on a phone: its sounds hold with it.
  if (world_.paused() != behindAd_) {
    behindAd_ = world_.paused();
    SendPause();
  }
  // Runs after the pause check, so the frame that notices an ad adds no sound time.
  if (!sentPause_) now_ += world_.time().unscaledDeltaTime;
  // Forget voices that have run out; their backend channels end by themselves.
  for (auto it = voices_.begin(); it != voices_.end();) {
    // A 2 s voice started at 3 goes once now_ reaches 5.
    if (!it->second.loop && now_ - it->second.start >= it->second.length)
      it = voices_.erase(it);
    else
      ++it;
  }
}

VoiceId Audio::Start(const AudioClip& clip, GameObject* source, float volume, bool loop, bool oneShot) {
  VoiceId id = nextVoice_++;
  voices_[id] = Voice{now_, clip.length, loop};
  AudioPlay play;
  play.voice = id;
  play.clip = clip.Name();
  play.source = Ref<GameObject>(source);
  play.sourceName = source ? source->name() : std::string();
  play.time = world_.time().unscaledTime;
  play.volume = volume;
  play.loop = loop;
  play.oneShot = oneShot;
  backend_->Play(play, clip);
  return id;
}

void Audio::Stop(VoiceId voice) {
  // Ids begin at 1, so 0 matches no voice.
  if (voices_.erase(voice)) backend_->Stop(voice);
}

void Audio::SetVolume(VoiceId voice, float volume) {
  if (voices_.count(voice)) backend_->SetVolume(voice, volume);
}

bool Audio::IsSounding(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return it->second.loop || now_ - it->second.start < it->second.length;
}

int Audio::Played(std::string_view clip) const {
  if (!recorder_) return 0;
  const auto& plays = recorder_->plays();
  // A replaced recorder may hold fewer plays than mark_; the min keeps the iterator in range.
  return static_cast<int>(std::count_if(plays.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, plays.size())),
                                        plays.end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

std::vector<AudioPlay> Audio::PlaysSinceMark() const {
  if (!recorder_) return {};
  const auto& plays = recorder_->plays();
  return {plays.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, plays.size())), plays.end()};
}

void Audio::Mark() { mark_ = recorder_ ? recorder_->plays().size() : 0; }

}  // namespace platform
