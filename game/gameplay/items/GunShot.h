#pragma once
// Complete: the other gameplay files build against this.
// A skill shot that homes on Mom once fired. Filled in later; the operations are declared and do
// nothing yet.
#include "platform/core/World.h"

class GunShot : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<GunShot>& t);

  const float speed = 30;  // units per second
  bool attack = false;     // in flight
  int curr_skill = 0;

  void ThrowBox(int skill);
};
