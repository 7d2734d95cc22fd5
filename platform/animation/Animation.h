#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/World.h"

#include <memory>

namespace platform {

// An object's default clip, played on activation when playAutomatically is set. A clip that does
// not loop stops at its end, holding its last pose.
class Animation : public Component {
 public:
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;

  static void Register(TypeBuilder<Animation>& t);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Restarts the clip from its beginning.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return player_.time(); }

 private:
  ClipPlayer player_;
  bool playing_ = false;
};

}  // namespace platform
