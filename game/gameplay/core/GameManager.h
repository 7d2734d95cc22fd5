#pragma once
// Complete: the other gameplay files build against this.
// The game controller, one per scene. `isgamePlay` picks its half: in the gameplay scene it runs the
// quests, level resources, survival timer, completion and failure, coins, keys, the pee and poop
// meters, the in-game ad prompt, sounds and vibration; in the menu scene it starts play.
#include "platform/core/Tween.h"
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AudioSource;
class Image;
class Text;
}  // namespace platform

class Ads_Manager;
class RemoteConfigurationSetting;
class Tutorial;
class Granny;

class GameManager : public platform::Component {
 public:
  // The most recently created one; never cleared.
  static inline platform::Ref<GameManager> instance;

  static void Register(platform::TypeBuilder<GameManager>& t);

  // ---- (no group) ----
  float AdInterval = 80;  // seconds; the board's InGameAdInterval once the prompt is armed
  platform::Ref<::Tutorial> tutorialShow;
  platform::Ref<Granny> granny;
  platform::Ref<platform::GameObject> ModeLock1, ModeLock2, ModePlayBtn1, ModePlauBtn2;
  platform::Ref<platform::GameObject> rewardParticles;
  std::string MoreGames;
  platform::Ref<platform::Text> ObjInfo;
  platform::Ref<platform::GameObject> BottleHitMessage, CoolerWater1, CoolerWater2;

  // ---- "Mode Selection Buttons", "Player Health " ----
  platform::Ref<platform::GameObject> Player;
  platform::Ref<platform::Image> PlayerHealth;
  platform::Ref<platform::GameObject> Poop;  // template of the dropped poop
  platform::Ref<platform::GameObject> HitCarmsg;

  // ---- "Player Poop and Pee " ----
  int totalpoops = 3;
  int currentpoops = 3;
  platform::Ref<platform::Text> poopsUpdate;
  platform::Ref<platform::GameObject> adicon;
  int totalpee = 3;
  int currentpee = 3;
  platform::Ref<platform::Text> peeUpdate;
  platform::Ref<platform::GameObject> peeadicon;
  bool isgamePlay = false;
  int coins = 0;
  int Keys = 0;
  platform::Ref<platform::Text> CoinsCounter, KeysCounter;
  platform::Ref<platform::GameObject> GemsParticles, KeyParticle;
  float TargetAchived = 0;
  float TotalTargets = 0;
  platform::Ref<platform::Text> LevelTxt;
  platform::Ref<platform::Image> LevelFillBar;
  platform::Ref<platform::Text> MissionStatement, TargetsTxt;
  platform::Ref<platform::GameObject> achivedIcon;
  platform::Ref<platform::GameObject> LevelUp;
  platform::Ref<platform::GameObject> coffeeBreak;
  platform::Ref<platform::GameObject> QuestUnlocked;

  // ---- "Level Spawner" ----
  std::string HolderName = "GenerateLevels";

  // ---- "Cat Survival" ----
  float SurvivalTime = 0;
  platform::Ref<platform::Text> SurvivalTxt;
  bool survival = false;
  platform::Ref<platform::Animator> SetingAnim;
  platform::Ref<platform::GameObject> HomeScreen;
  platform::Ref<platform::GameObject> PlayerControlls;
  platform::Ref<platform::GameObject> Tutorial;  // the tutorial's object
  platform::Ref<platform::GameObject> FailPanel, HitPanel;
  platform::Ref<platform::GameObject> LoadingPanel;
  platform::Ref<platform::Image> fillBar;
  platform::Ref<platform::GameObject> NetworkPanel;
  platform::Ref<platform::GameObject> intyerMsg;
  std::shared_ptr<platform::Material> catMat;
  int SelectedTex = 0;
  std::vector<std::shared_ptr<platform::Texture>> CatTex;
  std::vector<platform::Ref<platform::GameObject>> SkinsFlare;
  platform::Ref<platform::GameObject> changeskinBtn;

  // ---- "Settings" ----
  platform::Ref<platform::AudioSource> FootStepsAudioSource, BtnAudioSource, ItemAudioSource;
  std::vector<std::shared_ptr<platform::AudioClip>> ItenGrab;
  std::shared_ptr<platform::AudioClip> BtnSound, catVocal, catJump, ItemDrop, CatPunch, CatDie, gemSound, keySound,
      punchSound, cryingCat;

  // ---- "Granny Special Effects" ----
  platform::Ref<platform::Animator> grannyAnim;
  platform::Ref<platform::GameObject> BeeParticles, BeeSounds, fireEffect, electricEffect, SpecialEffect,
      EnvVideoPickups;

  // ---- "Env Switch" ----
  platform::Ref<platform::GameObject> EnvBar;

  // ---- Lifecycle ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // ---- Quests and level flow ----
  void SetQuest(int quest);
  void EnableLevel(int lvl);
  void AddTargetAchived();
  void AddQuestTarget();
  void StartCalCulateSurvival();
  void SuccessSurvival();
  void QuestComplete();
  void DisableLevlUp();
  void ShowCompleteInterstitial();
  void NewQuest();
  void FailGame();
  void ShakeCamera();
  void ShowFailPanel();
  void RetryGame();
  void Home();
  void PlayGame();

  // ---- Coins, keys and meters ----
  void UpdateCoins();
  void AddCoins(int coin);
  void UpdateKeys();
  void AddKeys(int key);
  void ShowGemsParticles();
  void ShowKeyParticles();
  void WatchAd_500();
  void Assign_Coins();
  void DropPoop();
  void poopstatus();
  void FullPoops();
  void DropPee();
  void StopPee();
  void peestatus();
  void FullPee();

  // ---- In-game ad prompt, links, settings ----
  void InvokeCalling();
  void ShowInterMsg();
  void ShowInterstitialMsg();
  void ShowCoffeeBreak();
  void DisableCoffeeBreak();
  void ShowRewardedCoins();
  void RequestForRevie();
  void PauseAd();
  void SettingStatus(bool en);
  void MoreGamesButton();
  void OpenURL(std::string url);

  // ---- Sounds and vibration ----
  void PlayBtnSound(const std::shared_ptr<platform::AudioClip>& clip);
  void PlayPopSound();
  void FootStepsSound();
  void DisableSteps();
  void PunchSound();
  void Crying_Cat();
  void PlayCatVocal();
  void CatVocalSound();
  void CAtJumpSound();
  void ItemDropSound();
  void CatPunchSound();
  void CatDieSound();
  void ItemGrabSound();
  void AngryFemaleSound();
  void Vibrate();
  void VibrationCalling();

  // ---- Menu half ----
  void SelectMode();
  void GoToGamePlay();
  void General_Loading();
  void MenuPlay();
  void ShowInterLoading();
  void HomeMode();
  void OfficeMode();
  void OutdoorMode();
  void ModeSelectionBtn(int mode);
  void Second_InterAds();
  void SwitchScene();
  void ToogleEnvBar();
  void SelectSkin(int skin);
  void ChangeSkin();
  void QuitGame();

  // ---- Skill offers and the skill effects on Mom ----
  void ShowSpecialPanel();
  void ShowSpecialSkill(int skill);
  void ResetPanel();
  void GrantReward(int curr_Skill);
  void ResetAllEffects();

  // ---- Read-only views of the private state, for tests and tools ----
  Ads_Manager* Mediation() const;
  RemoteConfigurationSetting* RemoteConfig() const;
  platform::GameObject* StageHolderObject() const { return StageHolder.get(); }
  platform::GameObject* LevelObject() const { return level.get(); }
  const std::string& LevelFolder() const { return LevelHolderName; }
  bool EnvBarToggled() const { return Toogle; }

 private:
  void StartPlay();
  void DisableQuest();
  void LoadThis();
  void LoadHome();
  void DisableGemParticle();
  void DisableKeyParticle();
  void offParticle();
  void AddGems();
  void DisableSetting();
  void LoadGamePlay();
  void MenuStart();

  // One vibration through the device.
  void VibrateOnce();
  // The "CanPlaySounds" gate: 0 means sounds are on.
  bool SoundsOn() const;
  void PlayOnButtonSource(const std::shared_ptr<platform::AudioClip>& clip);
  // The loading bar shared by retry and home.
  void StartLoading();
  // Shows the loading panel with its bar emptied, then fills the bar over `seconds`.
  void ShowLoadingBar(float seconds, platform::Ease ease = platform::Ease::OutQuad);
  void WriteMeterTexts();

  platform::Ref<Ads_Manager> mediation;
  platform::Ref<RemoteConfigurationSetting> remoteConfig;
  platform::Ref<platform::GameObject> StageHolder;
  std::string LevelHolderName = "LevelsHome";
  platform::Ref<platform::GameObject> level;
  bool Toogle = false;
  bool failed_ = false;    // the level is lost; nothing counts as survived any more
  int peePending_ = 0;     // pee uses whose count has not fallen yet
};
