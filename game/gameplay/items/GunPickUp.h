#pragma once
// Complete: the other gameplay files build against this.
// A skill pick-up zone: opens its offer once per visit of the cat. A zone tagged "GunShoks" offers
// a random gun, one tagged "Punch" the glove.
#include "platform/core/World.h"

class GunPickUp : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<GunPickUp>& t);

  bool isShowPanel = false;  // the offer has opened during this visit

  void EnterPlayer();
  void EnterPunchPlayer();
  void ExitPlayer();
};
