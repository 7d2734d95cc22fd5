#pragma once

#include "platform/core/World.h"

namespace platform {

// Drives the player from the input state each frame: the move stick walks the object through its
// CharacterMover, the look pad turns the object (yaw) and the camera (pitch), jump jumps.
class PlayerMover : public Component {
 public:
  float speed = 4;             // units per second at full stick
  float lookSensitivity = 0.2f;  // degrees per pixel of look
  float jumpSpeed = 6;
  float minPitch = -80, maxPitch = 80;
  Ref<GameObject> camera;

  float pitch() const { return pitch_; }

  void Start() override;
  void Update() override;
  static void Register(TypeBuilder<PlayerMover>& t);

 private:
  float pitch_ = 0;
};

}  // namespace platform
