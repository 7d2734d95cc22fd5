#include "game/gameplay/characters/DeathRabbit.h"

#include "game/gameplay/core/GameplayHelpers.h"

void DeathRabbit::Register(platform::TypeBuilder<DeathRabbit>& t) { t.Field("DiedRabbit", &DeathRabbit::DiedRabbit); }
PLATFORM_REGISTER_COMPONENT(DeathRabbit);

// A skin the list does not reach shows no body at all.
void DeathRabbit::OnEnable() {
  for (auto& model : DiedRabbit) gamecore::Show(model, false);
  int chosen = gamecore::GetPref(world(), "PlayerCat");
  if (chosen >= 0 && chosen < static_cast<int>(DiedRabbit.size())) gamecore::Show(DiedRabbit[static_cast<size_t>(chosen)], true);
}
