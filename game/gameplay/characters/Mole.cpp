/*
 * Passes a press on this mole to its board, which counts it.
 */
#include "game/gameplay/characters/Mole.h"

#include "game/gameplay/characters/MoleGame.h"

void Mole::Register(platform::TypeBuilder<Mole>& t) { t.Field("game", &Mole::game); }
PLATFORM_REGISTER_COMPONENT(Mole);

void Mole::OnMouseDown() {
  if (game) game->AddScore();
}
