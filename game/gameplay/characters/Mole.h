#pragma once
// One mole of the board: a press on it scores on its board.
#include "platform/core/World.h"

class MoleGame;

class Mole : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Mole>& t);

  platform::Ref<MoleGame> game;

  void OnMouseDown() override;
};
