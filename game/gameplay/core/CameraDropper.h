#pragma once
// Complete: the other gameplay files build against this.
// The poop launcher, on the player's camera so that its forward is the view direction. A drop flies
// straight for a second, then its gravity comes on.
#include "platform/core/World.h"

namespace platform {
class Rigidbody;
}

class CameraDropper : public platform::Component {
 public:
  // The most recently enabled one.
  static inline platform::Ref<CameraDropper> instance;

  static void Register(platform::TypeBuilder<CameraDropper>& t);

  // Filled 3 s after the object is enabled: its own transform and the game controller's poop.
  platform::Ref<platform::GameObject> throwing_pos;
  platform::Ref<platform::GameObject> dropTemplate;
  platform::Ref<platform::Rigidbody> rb;  // the most recent drop's body

  // ---- "Spawn" ----
  float spawnDistance = 1.2f;
  // ---- "Throw Physics" ----
  float forwardForce = 1;
  float upwardForce = 0;

  void OnEnable() override;

  void DropObject();
  // Drops launched whose second has not passed, so the meter has not counted them yet.
  int PendingDrops() const { return pendingDrops_; }

 private:
  int pendingDrops_ = 0;
  platform::Routine FillReferences();
};
