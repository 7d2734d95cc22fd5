/*
 * Starts a timed show of milk and sounds when the right item collides with this object; Drink
 * switches the four objects on in steps and all off together.
 */
#include "game/gameplay/props/DrinkMilk.h"

#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/items/Item.h"

using gamecore::Show;

void DrinkMilk::Register(platform::TypeBuilder<DrinkMilk>& t) {
  t.Field("MilkParticle", &DrinkMilk::MilkParticle)
      .Field("PickSound", &DrinkMilk::PickSound)
      .Field("FartSound", &DrinkMilk::FartSound)
      .Field("LaughSound", &DrinkMilk::LaughSound);
}
PLATFORM_REGISTER_COMPONENT(DrinkMilk);

void DrinkMilk::OnCollisionEnter(const platform::Contact& other) {
  platform::GameObject* obj = other.gameObject.get();
  if (!obj || !obj->CompareTag("Item")) return;
  auto* item = obj->GetComponent<Item>();
  // The "Item" tag is not enough; the object also needs an Item component with feeder set.
  if (!item || !item->feeder) return;
  platform::Log::Warning("Show Warning");
  // A second bottle during the sequence runs a sequence of its own beside it.
  StartRoutine(Drink());
}

platform::Routine DrinkMilk::Drink() {
  Show(PickSound, true);
  co_await platform::WaitSeconds{0.3f};
  Show(MilkParticle, true);
  Show(FartSound, true);
  co_await platform::WaitSeconds{0.3f};
  Show(LaughSound, true);
  co_await platform::WaitSeconds{4.0f};
  Show(MilkParticle, false);
  Show(PickSound, false);
  Show(FartSound, false);
  Show(LaughSound, false);
}
