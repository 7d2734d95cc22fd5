#pragma once
// Complete: the other gameplay files build against this.
// A skill shot. It waits in the cat's paw until fired, then homes on Mom wherever she goes; each
// touch of Mom plays its skill's effect on her.
#include "platform/core/World.h"

class GunShot : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<GunShot>& t);

  const float speed = 30;  // units per second
  bool attack = false;     // in flight
  int curr_skill = 0;

  void Update() override;
  void OnCollisionEnter(const platform::Contact& other) override;
  void OnTriggerEnter(const platform::Contact& other) override;

  void ThrowBox(int skill);

 private:
  void Touched(const platform::Contact& other);
};

// On a shot's template: the shot ends once it has touched Mom, so it does not sit on her and play
// its effect again each time she moves out of it and back.
class GunShotEnd : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<GunShotEnd>& t);

  void OnCollisionEnter(const platform::Contact& other) override;
  void OnTriggerEnter(const platform::Contact& other) override;
};
