// The game controller's skills: opening the skill offer panel, and the skill effects a shot plays
// on Mom, which she stands through until the earliest pending reset ends them all.
#include "game/gameplay/core/GameManager.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/items/SpecialEffect.h"
#include "platform/animation/Animator.h"

#include <string>

using namespace gamecore;

namespace {

constexpr float kFireSeconds = 4;
constexpr float kBeesSeconds = 4.1f;
constexpr float kElectricSeconds = 5;

}  // namespace

void GameManager::ShowSpecialPanel() {
  if (!SpecialEffect) return;
  // An open panel keeps the offer it shows.
  if (auto* panel = SpecialEffect->GetComponent<::SpecialEffect>()) panel->RandomSkill = true;
  SpecialEffect->SetActive(true);
}

void GameManager::ShowSpecialSkill(int skill) {
  if (!SpecialEffect) return;
  // An open panel is not opened again: it grants this skill under the pictures it already shows.
  if (auto* panel = SpecialEffect->GetComponent<::SpecialEffect>()) {
    panel->RandomSkill = false;
    panel->curr_Skill = skill;
  }
  SpecialEffect->SetActive(true);
}

// Bound by the scene, with nothing of its own to do.
void GameManager::ResetPanel() {}

void GameManager::GrantReward(int curr_Skill) {
  std::string state;
  float seconds = 0;
  switch (curr_Skill) {
    case 0:
      Show(fireEffect, true);
      state = "FireAttack";
      seconds = kFireSeconds;
      break;
    case 1:
      Show(BeeParticles, true);
      Show(BeeSounds, true);
      state = "BeesAttack";
      seconds = kBeesSeconds;
      break;
    case 2:
      Show(electricEffect, true);
      state = "ElectricShok";
      seconds = kElectricSeconds;
      break;
    default:
      return;  // the glove and the empty slot play nothing on Mom
  }
  if (granny) granny->ShowEffect(true);
  if (grannyAnim) grannyAnim->Play(state);
  Invoke<&GameManager::ResetAllEffects>(seconds);
}

// The earliest pending reset ends every effect, a later shot's too.
void GameManager::ResetAllEffects() {
  Show(BeeSounds, false);
  Show(BeeParticles, false);
  Show(fireEffect, false);
  Show(electricEffect, false);
  if (granny) granny->ShowEffect(false);
  CancelInvoke<&GameManager::ResetAllEffects>();
}
