/*
 * Plays the component's clip through a ClipPlayer: enabling may start it, each frame advances it
 * while playing_ is set, and disabling or stopping clears the player.
 */
#include "platform/animation/Animation.h"

namespace platform {

void Animation::Register(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Op<&Animation::Play>("Play")
      .Op<&Animation::Stop>("Stop");
}
PLATFORM_REGISTER_COMPONENT(Animation);

void Animation::OnEnable() {
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Play() {
  if (!clip) {
    Log::Warningf("Animation.Play on {}: no clip", gameObject().name());
    return;
  }
  player_.Start(clip);
  playing_ = true;
}

void Animation::Stop() {
  player_.Clear();
  playing_ = false;
}

void Animation::Update() {
  if (!playing_) return;
  // Taken before Advance, since an event fired inside it may destroy this component and its
  // player_.
  auto life = Life();
  player_.Advance(*this, world().deltaTime());
  if (!life->alive) return;
  if (player_.finished()) playing_ = false;
}

}  // namespace platform
