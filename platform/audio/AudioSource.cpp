/*
 * Starts and stops voices on the world's Audio and keeps their ids: one for the source's own clip,
 * a list for overlapping one-shots. A kept id may belong to a voice that has ended, so isPlaying
 * asks Audio about each. Disabling runs Stop, which ends both kinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace platform {

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op<&AudioSource::Play>("Play")
      .Op<&AudioSource::Stop>("Stop");
}
PLATFORM_REGISTER_COMPONENT(AudioSource);

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warningf("AudioSource.Play on {}: the source is disabled", gameObject().name());
    return;
  }
  if (!clip) return;
  Audio& audio = Audio::Of(world());
  // Stop the previous play before main_ is overwritten, or its id would be lost.
  if (main_) audio.Stop(main_);
  main_ = audio.Start(*clip, &gameObject(), volume, loop, false);
}

void AudioSource::Stop() {
  Audio* audio = world().Get<Audio>();
  if (!audio) return;
  if (main_) audio->Stop(main_);
  main_ = 0;
  for (VoiceId v : oneShots_) audio->Stop(v);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warningf("AudioSource.PlayOneShot on {}: the source is disabled", gameObject().name());
    return;
  }
  Audio& audio = Audio::Of(world());
  // Ids of finished one-shots are dropped here, so the list does not grow with each sound played.
  std::erase_if(oneShots_, [&](VoiceId v) { return !audio.IsSounding(v); });
  oneShots_.push_back(audio.Start(*oneShot, &gameObject(), volume * volumeScale, false, true));
}

void AudioSource::SetVolume(float v) {
  volume = v;
  // Sounding one-shots keep their starting level, volume * volumeScale: 0.5 * 0.5 gives 0.25.
  if (Audio* audio = world().Get<Audio>(); audio && main_) audio->SetVolume(main_, v);
}

bool AudioSource::isPlaying() const {
  Audio* audio = world().Get<Audio>();
  if (!audio) return false;
  if (main_ && audio->IsSounding(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return audio->IsSounding(v); });
}

}  // namespace platform
