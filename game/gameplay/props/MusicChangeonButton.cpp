/*
 * Plays one clip of a list through the AudioSource on its own object. Start and ChangeMusic both
 * end in PlayTrack, which reads the index that ChangeMusic has just moved.
 */
#include "game/gameplay/props/MusicChangeonButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"

void MusicChangeonButton::Register(platform::TypeBuilder<MusicChangeonButton>& t) {
  t.Field("audioClips", &MusicChangeonButton::audioClips);
  t.Op<&MusicChangeonButton::ChangeMusic>("ChangeMusic");
}
PLATFORM_REGISTER_COMPONENT(MusicChangeonButton);

void MusicChangeonButton::Start() {
  audioSource = GetComponent<platform::AudioSource>();
  PlayTrack();
}

void MusicChangeonButton::ChangeMusic() {
  // No tracks, nothing to step through.
  if (audioClips.empty()) return;
  // With three clips the index goes 0, 1, 2 and then (2 + 1) % 3 = 0.
  currentTrackIndex_ = (currentTrackIndex_ + 1) % static_cast<int>(audioClips.size());
  PlayTrack();
}

void MusicChangeonButton::PlayTrack() {
  if (!audioSource || currentTrackIndex_ >= static_cast<int>(audioClips.size())) return;
  audioSource->SetClip(audioClips[currentTrackIndex_]);
  audioSource->Play();
}
