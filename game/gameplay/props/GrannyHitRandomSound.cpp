#include "game/gameplay/props/GrannyHitRandomSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"

void GrannyHitRandomSound::Register(platform::TypeBuilder<GrannyHitRandomSound>& t) {
  t.Field("audioClips", &GrannyHitRandomSound::audioClips);
  t.Op<&GrannyHitRandomSound::PlayRandomHitSound>("PlayRandomHitSound");
}
PLATFORM_REGISTER_COMPONENT(GrannyHitRandomSound);

// The most recently created one wins.
void GrannyHitRandomSound::Awake() { instance = this; }

void GrannyHitRandomSound::Start() { audioSource = GetComponent<platform::AudioSource>(); }

void GrannyHitRandomSound::PlayRandomHitSound() {
  // Before its first frame it has no source to play through yet.
  if (audioClips.empty() || !audioSource) return;
  audioSource->SetClip(audioClips[world().random().Range(0, static_cast<int>(audioClips.size()))]);
  audioSource->Play();
}
