#pragma once
// The car's door: it swings open with the hit-the-car message when the cat walks up, and once the
// car is wrecked a check every 3 s retires the shown bat and the door's own trigger.
#include "platform/core/World.h"

namespace platform {
class Animator;
}

class DoorCollision : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<DoorCollision>& t);

  platform::Ref<platform::Animator> opendoor;

  void OnEnable() override;
  void OnTriggerEnter(const platform::Contact& other) override;

  void closedoor();
  void checkstick();
};
