#pragma once
// The spot that drinks from the milk bottle: the bottle thrown at it plays a pick sound, milk with
// a fart, then a laugh, and four seconds later it is all quiet again.
#include "platform/core/World.h"

class DrinkMilk : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<DrinkMilk>& t);

  platform::Ref<platform::GameObject> MilkParticle, PickSound, FartSound, LaughSound;

  void OnCollisionEnter(const platform::Contact& other) override;

 private:
  platform::Routine Drink();
};
