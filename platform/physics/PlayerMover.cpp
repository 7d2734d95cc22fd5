/*
 * Applies look input before the stick, so a turn changes the walking direction in the same frame.
 * Pitch lives in pitch_, which Start seeds from the camera's angle and Update then adjusts and
 * writes back.
 */
#include "platform/physics/PlayerMover.h"

#include "platform/physics/CharacterMover.h"

#include <algorithm>

namespace platform {

namespace {

// Gives a signed angle that can be compared with minPitch and maxPitch: 350 becomes -10, while 180
// stays 180.
float Signed180(float degrees) {
  float d = Repeat360(degrees);
  return d > 180 ? d - 360 : d;
}

}  // namespace

void PlayerMover::Start() {
  if (GameObject* cam = camera.get()) pitch_ = Signed180(cam->transform().localEulerAngles().x);
}

void PlayerMover::Update() {
  const InputState& input = world().input();
  const float dt = world().deltaTime();
  Transform& t = transform();

  // Multiplying on the left turns about the world's up axis, even when the object is tilted.
  if (input.look.x != 0) t.SetRotation(AngleAxis(input.look.x * lookSensitivity, kUp) * t.rotation());
  if (input.look.y != 0) {
    // Dragging up looks up, which is a negative pitch.
    pitch_ = std::clamp(pitch_ - input.look.y * lookSensitivity, minPitch, maxPitch);
    if (GameObject* cam = camera.get()) {
      Vec3 e = cam->transform().localEulerAngles();
      cam->transform().SetLocalEulerAngles({pitch_, e.y, e.z});
    }
  }

  CharacterMover* mover = GetComponent<CharacterMover>();
  if (!mover || !mover->isActiveAndEnabled()) return;
  Vec3 forward = t.forward();
  forward.y = 0;
  forward = Normalized(forward);
  const Vec3 right = glm::cross(kUp, forward);
  Vec2 stick = input.move;
  // Capping the length at 1 keeps a diagonal of (1, 1) from being faster than straight ahead;
  // shorter sticks keep their length and walk slower.
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  const Vec3 move = (right * stick.x + forward * stick.y) * (speed * dt);
  if (SqrMagnitude(move) > 0) mover->Move(move);
  if (input.jumpPressed && mover->isGrounded()) mover->Jump(jumpSpeed);
}

void PlayerMover::Register(TypeBuilder<PlayerMover>& t) {
  t.Field("speed", &PlayerMover::speed)
      .Field("lookSensitivity", &PlayerMover::lookSensitivity)
      .Field("jumpSpeed", &PlayerMover::jumpSpeed)
      .Field("minPitch", &PlayerMover::minPitch)
      .Field("maxPitch", &PlayerMover::maxPitch)
      .Field("camera", &PlayerMover::camera);
}
PLATFORM_REGISTER_COMPONENT(PlayerMover);

}  // namespace platform
