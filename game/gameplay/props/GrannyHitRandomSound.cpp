#include "game/gameplay/props/GrannyHitRandomSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"

// The hit voice is filled in later; the member exists so the game controller binds against it,
// and does nothing.

void GrannyHitRandomSound::Register(platform::TypeBuilder<GrannyHitRandomSound>& t) {
  t.Field("audioClips", &GrannyHitRandomSound::audioClips);
  t.Op<&GrannyHitRandomSound::PlayRandomHitSound>("PlayRandomHitSound");
}
PLATFORM_REGISTER_COMPONENT(GrannyHitRandomSound);

// The most recently created one wins.
void GrannyHitRandomSound::Awake() { instance = this; }

void GrannyHitRandomSound::PlayRandomHitSound() {}
