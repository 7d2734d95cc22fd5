/*
 * Drives the flow of a scene, menu or gameplay depending on isgamePlay. In gameplay, Start picks
 * the level folder from the "Env" pref, and SetQuest resets the count, swaps the level content and
 * writes the texts. AddTargetAchived counts toward TotalTargets; the count that meets it brings up
 * the level-up panel, and DisableLevlUp then starts the delayed steps that raise the "Quest" pref
 * and come back to SetQuest. FailGame leads to the fail panel, while RetryGame and Home end in a
 * scene load. Waits go through Invoke, and the prefs tell a freshly loaded scene where to resume.
 */
#include "game/gameplay/core/GameManager.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManagerInternal.h"
#include "game/gameplay/core/QuestTable.h"
#include "game/gameplay/onboarding/Tutorial.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <string>

using platform::GameObject;
using platform::Log;
using namespace gamecore;

void GameManager::Register(platform::TypeBuilder<GameManager>& t) {
  using G = GameManager;
  t.Field("AdInterval", &G::AdInterval)
      .Field("tutorialShow", &G::tutorialShow)
      .Field("granny", &G::granny)
      .Field("ModeLock1", &G::ModeLock1)
      .Field("ModeLock2", &G::ModeLock2)
      .Field("ModePlayBtn1", &G::ModePlayBtn1)
      .Field("ModePlauBtn2", &G::ModePlauBtn2)
      .Field("rewardParticles", &G::rewardParticles)
      .Field("MoreGames", &G::MoreGames)
      .Field("ObjInfo", &G::ObjInfo)
      .Field("BottleHitMessage", &G::BottleHitMessage)
      .Field("CoolerWater1", &G::CoolerWater1)
      .Field("CoolerWater2", &G::CoolerWater2);
  // Two headers stand over `Player`; the nearer one is the one a field can carry.
  t.Group("Player Health ")
      .Field("Player", &G::Player)
      .Field("PlayerHealth", &G::PlayerHealth)
      .Field("Poop", &G::Poop)
      .Field("HitCarmsg", &G::HitCarmsg);
  t.Group("Player Poop and Pee ")
      .Field("totalpoops", &G::totalpoops)
      .Field("currentpoops", &G::currentpoops)
      .Field("poopsUpdate", &G::poopsUpdate)
      .Field("adicon", &G::adicon)
      .Field("totalpee", &G::totalpee)
      .Field("currentpee", &G::currentpee)
      .Field("peeUpdate", &G::peeUpdate)
      .Field("peeadicon", &G::peeadicon)
      .Field("isgamePlay", &G::isgamePlay)
      .Field("coins", &G::coins)
      .Field("Keys", &G::Keys)
      .Field("CoinsCounter", &G::CoinsCounter)
      .Field("KeysCounter", &G::KeysCounter)
      .Field("GemsParticles", &G::GemsParticles)
      .Field("KeyParticle", &G::KeyParticle)
      .Field("TargetAchived", &G::TargetAchived)
      .Field("TotalTargets", &G::TotalTargets)
      .Field("LevelTxt", &G::LevelTxt)
      .Field("LevelFillBar", &G::LevelFillBar)
      .Field("MissionStatement", &G::MissionStatement)
      .Field("TargetsTxt", &G::TargetsTxt)
      .Field("achivedIcon", &G::achivedIcon)
      .Field("LevelUp", &G::LevelUp)
      .Field("coffeeBreak", &G::coffeeBreak)
      .Field("QuestUnlocked", &G::QuestUnlocked);
  t.Group("Level Spawner").Field("HolderName", &G::HolderName);
  t.Group("Cat Survival")
      .Field("SurvivalTime", &G::SurvivalTime)
      .Field("SurvivalTxt", &G::SurvivalTxt)
      .Field("survival", &G::survival)
      .Field("SetingAnim", &G::SetingAnim)
      .Field("HomeScreen", &G::HomeScreen)
      .Field("PlayerControlls", &G::PlayerControlls)
      .Field("Tutorial", &G::Tutorial)
      .Field("FailPanel", &G::FailPanel)
      .Field("HitPanel", &G::HitPanel)
      .Field("LoadingPanel", &G::LoadingPanel)
      .Field("fillBar", &G::fillBar)
      .Field("NetworkPanel", &G::NetworkPanel)
      .Field("intyerMsg", &G::intyerMsg)
      .Field("catMat", &G::catMat)
      .Field("SelectedTex", &G::SelectedTex)
      .Field("CatTex", &G::CatTex)
      .Field("SkinsFlare", &G::SkinsFlare)
      .Field("changeskinBtn", &G::changeskinBtn);
  t.Group("Settings")
      .Field("FootStepsAudioSource", &G::FootStepsAudioSource)
      .Field("BtnAudioSource", &G::BtnAudioSource)
      .Field("ItemAudioSource", &G::ItemAudioSource)
      .Field("ItenGrab", &G::ItenGrab)
      .Field("BtnSound", &G::BtnSound)
      .Field("catVocal", &G::catVocal)
      .Field("catJump", &G::catJump)
      .Field("ItemDrop", &G::ItemDrop)
      .Field("CatPunch", &G::CatPunch)
      .Field("CatDie", &G::CatDie)
      .Field("gemSound", &G::gemSound)
      .Field("keySound", &G::keySound)
      .Field("punchSound", &G::punchSound)
      .Field("cryingCat", &G::cryingCat);
  t.Group("Granny Special Effects")
      .Field("grannyAnim", &G::grannyAnim)
      .Field("BeeParticles", &G::BeeParticles)
      .Field("BeeSounds", &G::BeeSounds)
      .Field("fireEffect", &G::fireEffect)
      .Field("electricEffect", &G::electricEffect)
      .Field("SpecialEffect", &G::SpecialEffect)
      .Field("EnvVideoPickups", &G::EnvVideoPickups);
  t.Group("Env Switch").Field("EnvBar", &G::EnvBar);

  // Quests and level flow.
  t.Op<&G::SetQuest>("SetQuest")
      .Op<&G::EnableLevel>("EnableLevel")
      .Op<&G::AddTargetAchived>("AddTargetAchived")
      .Op<&G::AddQuestTarget>("AddQuestTarget")
      .Op<&G::StartCalCulateSurvival>("StartCalCulateSurvival")
      .Op<&G::SuccessSurvival>("SuccessSurvival")
      .Op<&G::QuestComplete>("QuestComplete")
      .Op<&G::DisableLevlUp>("DisableLevlUp")
      .Op<&G::ShowCompleteInterstitial>("ShowCompleteInterstitial")
      .Op<&G::NewQuest>("NewQuest")
      .Op<&G::DisableQuest>("DisableQuest")
      .Op<&G::FailGame>("FailGame")
      .Op<&G::ShakeCamera>("ShakeCamera")
      .Op<&G::ShowFailPanel>("ShowFailPanel")
      .Op<&G::RetryGame>("RetryGame")
      .Op<&G::Home>("Home")
      .Op<&G::LoadThis>("LoadThis")
      .Op<&G::LoadHome>("LoadHome")
      .Op<&G::PlayGame>("PlayGame")
      .Op<&G::StartPlay>("StartPlay");
  // Coins, keys and meters.
  t.Op<&G::UpdateCoins>("UpdateCoins")
      .Op<&G::AddCoins>("AddCoins")
      .Op<&G::UpdateKeys>("UpdateKeys")
      .Op<&G::AddKeys>("AddKeys")
      .Op<&G::ShowGemsParticles>("ShowGemsParticles")
      .Op<&G::DisableGemParticle>("DisableGemParticle")
      .Op<&G::ShowKeyParticles>("ShowKeyParticles")
      .Op<&G::DisableKeyParticle>("DisableKeyParticle")
      .Op<&G::WatchAd_500>("WatchAd_500")
      .Op<&G::Assign_Coins>("Assign_Coins")
      .Op<&G::offParticle>("offParticle")
      .Op<&G::DropPoop>("DropPoop")
      .Op<&G::poopstatus>("poopstatus")
      .Op<&G::FullPoops>("FullPoops")
      .Op<&G::DropPee>("DropPee")
      .Op<&G::StopPee>("StopPee")
      .Op<&G::peestatus>("peestatus")
      .Op<&G::FullPee>("FullPee");
  // In-game ad prompt, links and settings.
  t.Op<&G::InvokeCalling>("InvokeCalling")
      .Op<&G::ShowInterMsg>("ShowInterMsg")
      .Op<&G::ShowInterstitialMsg>("ShowInterstitialMsg")
      .Op<&G::ShowCoffeeBreak>("ShowCoffeeBreak")
      .Op<&G::DisableCoffeeBreak>("DisableCoffeeBreak")
      .Op<&G::ShowRewardedCoins>("ShowRewardedCoins")
      .Op<&G::AddGems>("AddGems")
      .Op<&G::RequestForRevie>("RequestForRevie")
      .Op<&G::PauseAd>("PauseAd")
      .Op<&G::SettingStatus>("SettingStatus")
      .Op<&G::DisableSetting>("DisableSetting")
      .Op<&G::MoreGamesButton>("MoreGamesButton")
      .Op<&G::OpenURL>("OpenURL");
  // Sounds and vibration (PlayBtnSound takes a clip, so it is called from code only).
  t.Op<&G::PlayPopSound>("PlayPopSound")
      .Op<&G::FootStepsSound>("FootStepsSound")
      .Op<&G::DisableSteps>("DisableSteps")
      .Op<&G::PunchSound>("PunchSound")
      .Op<&G::Crying_Cat>("Crying_Cat")
      .Op<&G::PlayCatVocal>("PlayCatVocal")
      .Op<&G::CatVocalSound>("CatVocalSound")
      .Op<&G::CAtJumpSound>("CAtJumpSound")
      .Op<&G::ItemDropSound>("ItemDropSound")
      .Op<&G::CatPunchSound>("CatPunchSound")
      .Op<&G::CatDieSound>("CatDieSound")
      .Op<&G::ItemGrabSound>("ItemGrabSound")
      .Op<&G::AngryFemaleSound>("AngryFemaleSound")
      .Op<&G::Vibrate>("Vibrate")
      .Op<&G::VibrationCalling>("VibrationCalling");
  // Menu half.
  t.Op<&G::SelectMode>("SelectMode")
      .Op<&G::GoToGamePlay>("GoToGamePlay")
      .Op<&G::General_Loading>("General_Loading")
      .Op<&G::MenuPlay>("MenuPlay")
      .Op<&G::ShowInterLoading>("ShowInterLoading")
      .Op<&G::LoadGamePlay>("LoadGamePlay")
      .Op<&G::HomeMode>("HomeMode")
      .Op<&G::OfficeMode>("OfficeMode")
      .Op<&G::OutdoorMode>("OutdoorMode")
      .Op<&G::ModeSelectionBtn>("ModeSelectionBtn")
      .Op<&G::Second_InterAds>("Second_InterAds")
      .Op<&G::SwitchScene>("SwitchScene")
      .Op<&G::ToogleEnvBar>("ToogleEnvBar")
      .Op<&G::SelectSkin>("SelectSkin")
      .Op<&G::ChangeSkin>("ChangeSkin")
      .Op<&G::QuitGame>("QuitGame");
  // Skill effects on Mom.
  t.Op<&G::ShowSpecialPanel>("ShowSpecialPanel")
      .Op<&G::ShowSpecialSkill>("ShowSpecialSkill")
      .Op<&G::ResetPanel>("ResetPanel")
      .Op<&G::GrantReward>("GrantReward")
      .Op<&G::ResetAllEffects>("ResetAllEffects");
}
PLATFORM_REGISTER_COMPONENT(GameManager);

// Filled in Start, so a caller has to be ready for null before that, or when the scene holds no
// such object.
Ads_Manager* GameManager::Mediation() const { return mediation.get(); }
RemoteConfigurationSetting* GameManager::RemoteConfig() const { return remoteConfig.get(); }

// ---- Lifecycle ----------------------------------------------------------------------------------

void GameManager::Awake() { instance = this; }

void GameManager::OnEnable() {
  // Only the gameplay scene has the meters.
  if (!poopsUpdate) return;
  WriteMeterTexts();
  Show(adicon, false);
  Show(peeadicon, false);
}

void GameManager::Start() {
  // Looked up before the menu branch, so both kinds of scene have them.
  mediation = world().FindObjectOfType<Ads_Manager>();
  remoteConfig = world().FindObjectOfType<RemoteConfigurationSetting>();
  if (!isgamePlay) {
    MenuStart();
    return;
  }

  // Has to come before SetQuest, since EnableLevel builds its resource path from LevelHolderName.
  switch (GetPref(world(), "Env")) {
    case 0: LevelHolderName = "LevelsHome"; break;
    case 1: LevelHolderName = "LevelsOffice"; break;
    case 2: LevelHolderName = "LevelsOutdoor"; break;
    default: break;  // keeps the home folder
  }

  // StartPlay stores the 1 when it closes the tutorial. Until then the tutorial is shown here and
  // StartPlay brings up the controls.
  if (GetPref(world(), "GameTut") == 1) {
    Show(Tutorial, false);
    Show(PlayerControlls, true);
  } else {
    Show(Tutorial, true);
  }

  Invoke<&GameManager::CatVocalSound>(5);
  if (GetPref(world(), "StartCut") == 1) InvokeCalling();
  UpdateCoins();
  UpdateKeys();
  // On the very first run the tutorial sets the quest up when its control hints end.
  if (GetPref(world(), "FirstOpen") == 1) SetQuest(GetPref(world(), "Quest"));
}

void GameManager::Update() {
  // Outside a survival countdown there is nothing to do per frame.
  if (!isgamePlay || !survival) return;
  SurvivalTime -= world().deltaTime();
  // Written before the end test, so on the last frame the "Safe" from SuccessSurvival replaces the
  // timer text rather than the other way round.
  SetText(SurvivalTxt, platform::FormatTimer(SurvivalTime));
  if (SurvivalTime <= 0) {
    // Cleared first so that one countdown succeeds once; left set, the next frame would call
    // SuccessSurvival again and could count a second target.
    survival = false;
    SuccessSurvival();
  }
}

// ---- Quests -------------------------------------------------------------------------------------

void GameManager::SetQuest(int quest) {
  // The count restarts with each quest, so calling this again for the running quest throws away
  // its progress and rebuilds its content.
  TargetAchived = 0;
  // Quest numbers start at 0 and the display at 1: quest 0 reads "Level 1".
  SetText(LevelTxt, "Level " + std::to_string(quest + 1));
  EnableLevel(quest);
  if (LevelFillBar) LevelFillBar->SetFillAmount(0);

  std::optional<QuestInfo> info = QuestFor(quest);
  // A number without quest data has already had its holder swapped and its bar emptied, but the
  // total and the texts of the quest before it stay.
  if (!info) return;
  TotalTargets = static_cast<float>(info->target);
  SetText(MissionStatement, std::string(info->mission));
  // A quest may bring its own wording in place of the count. That wording lasts until the first
  // target, when AddTargetAchived writes the plain count over it.
  SetText(TargetsTxt, info->countText.empty() ? CountText(TargetAchived, TotalTargets) : std::string(info->countText));
  // Such a banner waits for the "movePanel" pref to be 1. This is the last step of the setup, so
  // returning here holds back the banner alone.
  if (info->bannerNeedsMoveHint && GetPref(world(), "movePanel") != 1) return;
  if (tutorialShow) tutorialShow->ShowMsg(std::string(info->banner));
}

// Puts the content of quest `lvl` under a new holder. The old holder is destroyed at once, not
// later in the frame, so the new one does not share its name with an object still in the scene.
void GameManager::EnableLevel(int lvl) {
  // The previous quest's content goes with its holder.
  if (GameObject* old = world().Find(HolderName)) world().DestroyImmediate(old);

  GameObject* holder = world().CreateObject(HolderName);
  holder->SetParent(&gameObject(), true);
  StageHolder = holder;
  // Cleared before the early returns: with no resource for the quest, or one that does not load,
  // the holder stays empty and `level` is null instead of pointing into the destroyed content.
  level = nullptr;

  std::string_view resource = LevelResourceFor(lvl);
  if (resource.empty()) return;
  // The folder comes from the "Env" pref, so 1 gives "LevelsOffice" followed by the resource.
  // Nothing is put between the two, so a separator has to be part of the resource string.
  GameObject* content = platform::Resources::Instantiate(world(), LevelHolderName + std::string(resource));
  if (!content) return;
  content->SetParent(holder, true);
  level = content;
}

void GameManager::AddTargetAchived() {
  TargetAchived += 1;
  SetText(TargetsTxt, CountText(TargetAchived, TotalTargets));
  // The share of the quest that is done: the first of 4 targets gives 0.25, and the bar moves
  // there over 1 s. A count past the total gives more than 1.
  float ratio = TargetAchived / TotalTargets;
  Log::Info(fmt::format("Collect Ammount : {}", ratio));
  TweenFill(world(), LevelFillBar, ratio, 1);
  // Only the count that meets the total completes; later ones just raise the count.
  if (TargetAchived == TotalTargets) {
    Show(achivedIcon, true);
    SetText(SurvivalTxt, "Safe");
    if (Granny::instance) Granny::instance->StopFollowPlayer();
    // The half second leaves the done icon on screen before the level-up panel comes up.
    Invoke<&GameManager::QuestComplete>(0.5f);
  }
}

// Counts in quest 0 alone. In later quests a survived chase still calls Granny off but adds no
// target.
void GameManager::AddQuestTarget() {
  if (GetPref(world(), "Quest") == 0) AddTargetAchived();
}

void GameManager::StartCalCulateSurvival() {
  // A hit that lands after the catch starts no countdown: being caught is not surviving.
  if (failed_) return;
  survival = true;
  // A further call during a countdown puts it back to the full 20 s.
  SurvivalTime = 20;
}

// Reached from Update when the countdown runs out. In quest 0 the added target can be the one that
// completes the quest.
void GameManager::SuccessSurvival() {
  SetText(SurvivalTxt, "Safe");
  if (Granny::instance) Granny::instance->StopFollowPlayer();
  AddQuestTarget();
}

// ---- Completion ---------------------------------------------------------------------------------

void GameManager::QuestComplete() {
  ShowAfresh(LevelUp);
}

// Closes the level-up panel and sets the next quest going: NewQuest follows after 3.5 s and
// DisableQuest 2 s later, so the new level is built about 5.5 s after this call.
void GameManager::DisableLevlUp() {
  Show(LevelUp, false);
  Show(achivedIcon, false);
  // The ad depends on the remote switch; the next quest comes with or without it, since NewQuest
  // is queued either way.
  if (RemoteConfigurationSetting::instance && RemoteConfigurationSetting::instance->SuccessAd)
    ShowCompleteInterstitial();
  Invoke<&GameManager::NewQuest>(3.5f);
}

void GameManager::ShowCompleteInterstitial() {
  // Restarts the wait for the timed ad prompt, so it comes a full AdInterval after this ad.
  // Without the cancel, a prompt already queued could follow right behind it.
  CancelInvoke<&GameManager::ShowInterMsg>();
  Invoke<&GameManager::ShowInterMsg>(AdInterval);
  if (mediation) mediation->ShowMaxInterstitial();
}

void GameManager::NewQuest() {
  // Stored before the banner and not with the new level, so a scene reloaded during the 2 s wait
  // already reads the new number in Start.
  SetPref(world(), "Quest", GetPref(world(), "Quest") + 1);
  Show(QuestUnlocked, true);
  Invoke<&GameManager::DisableQuest>(2);
}

void GameManager::DisableQuest() {
  Show(QuestUnlocked, false);
  SetQuest(GetPref(world(), "Quest"));
  // DisableQuest can also be called by name ahead of its timer. A call still queued would then run
  // SetQuest a second time and wipe the progress made since.
  CancelInvoke<&GameManager::DisableQuest>();
}

// ---- Failure, retry, home -----------------------------------------------------------------------

void GameManager::FailGame() {
  // A countdown that ran on would count a survived chase over the fail panel.
  failed_ = true;
  survival = false;
  Show(PlayerControlls, false);
  VibrateOnce();
  // The failure plays out in steps counted from this call: the shake, the hit panel and the cat's
  // death after 1 s, the fail panel after 3 s, which leaves 2 s between them.
  Invoke<&GameManager::ShakeCamera>(1);
  Invoke<&GameManager::ShowFailPanel>(3);
}

void GameManager::ShakeCamera() {
  Show(HitPanel, true);
  // Without a main camera just the shake is skipped; the hit panel and the cat's death do not
  // depend on it.
  if (platform::Camera* cam = platform::Camera::main(world())) {
    platform::ShakePosition(cam->gameObject(), {.duration = 0.25f, .strength = 3, .vibrato = 10, .randomness = 90,
                                                .fadeOut = true});
    platform::ShakeRotation(cam->gameObject(), {.duration = 0.25f, .strength = 90, .vibrato = 10, .randomness = 90,
                                                .fadeOut = true});
  }
  if (PlayerDetection::instance) PlayerDetection::instance->DieCat();
}

void GameManager::ShowFailPanel() { Show(FailPanel, true); }

// The start shared by RetryGame and Home. The bar needs 5 s to fill but both load their scene
// after 4, so the change comes before the bar is full.
void GameManager::StartLoading() {
  VibrateOnce();
  if (SetingAnim) SetingAnim->gameObject().SetActive(false);
  ShowLoadingBar(5);
}

void GameManager::ShowLoadingBar(float seconds, platform::Ease ease) {
  // Emptied before the panel shows, so a second loading does not open with the bar still full from
  // the first.
  if (fillBar) fillBar->SetFillAmount(0);
  Show(LoadingPanel, true);
  TweenFill(world(), fillBar, 1, seconds, {.ease = ease});
}

void GameManager::RetryGame() {
  StartLoading();
  Invoke<&GameManager::LoadThis>(4);
}

void GameManager::Home() {
  StartLoading();
  Invoke<&GameManager::LoadHome>(4);
}

// Failing leaves the "Quest" pref as it was, so the reloaded scene sets up the same quest from its
// beginning.
void GameManager::LoadThis() { platform::SceneManager::Of(world()).ReloadActive(); }

void GameManager::LoadHome() { platform::SceneManager::Of(world()).LoadScene("MainMenu"); }

void GameManager::PlayGame() {
  Show(HomeScreen, false);
  Show(PlayerControlls, true);
}

void GameManager::StartPlay() {
  // Makes the call harmless after the first time: once the pref is 1, Start has the tutorial
  // hidden and the controls shown on its own.
  if (GetPref(world(), "GameTut") == 1) return;
  SetPref(world(), "GameTut", 1);
  Show(Tutorial, false);
  Show(PlayerControlls, true);
}
