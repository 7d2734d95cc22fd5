#pragma once

#include "platform/core/World.h"

namespace platform {

// A particle effect. Nothing is simulated: plays are counted and timed so tests and the headless
// host can see them, and the desktop host draws a burst while it plays. Play reaches the effects
// on child objects too.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;  // plays each time the object becomes active
  float duration = 1;       // seconds of scaled time
  bool loop = false;
  Color color = Color::White();

  static void Register(TypeBuilder<ParticleSystem>& t);

  void OnEnable() override;
  void OnDisable() override { Stop(); }

  void Play();
  void Stop();
  bool isPlaying() const;
  int playCount() const { return playCount_; }
  double lastPlayTime() const { return startTime_; }

 private:
  void PlayOne();
  bool playing_ = false;
  double startTime_ = 0;
  int playCount_ = 0;
};

}  // namespace platform
