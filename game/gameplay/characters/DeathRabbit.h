#pragma once
// The caught cat's body: shows, among the dead-cat models (one per cat skin, in skin order), the
// one of the skin the player has chosen.
#include "platform/core/World.h"

#include <vector>

class DeathRabbit : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<DeathRabbit>& t);

  std::vector<platform::Ref<platform::GameObject>> DiedRabbit;

  void OnEnable() override;
};
