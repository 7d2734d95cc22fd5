// The menu half of the game controller and its skill effects on Mom. Filled in later: until then
// every handler here does nothing.
#include "game/gameplay/core/GameManager.h"

void GameManager::MenuStart() {}
void GameManager::SelectMode() {}
void GameManager::GoToGamePlay() {}
void GameManager::General_Loading() {}
void GameManager::MenuPlay() {}
void GameManager::ShowInterLoading() {}
void GameManager::LoadGamePlay() {}
void GameManager::HomeMode() {}
void GameManager::OfficeMode() {}
void GameManager::OutdoorMode() {}
void GameManager::ModeSelectionBtn(int /*mode*/) {}
void GameManager::Second_InterAds() {}
void GameManager::SwitchScene() {}
void GameManager::ToogleEnvBar() {}
void GameManager::SelectSkin(int /*skin*/) {}
void GameManager::ChangeSkin() {}
void GameManager::QuitGame() {}

void GameManager::ShowSpecialPanel() {}
void GameManager::ShowSpecialSkill(int /*skill*/) {}
void GameManager::ResetPanel() {}
void GameManager::GrantReward(int /*curr_Skill*/) {}
void GameManager::ResetAllEffects() {}
