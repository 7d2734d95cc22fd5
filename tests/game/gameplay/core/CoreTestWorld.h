/*
 * Sets up a complete controller under test and tears it down again. Constructing a CoreWorld
 * writes the assets folder, builds the ad world on it, loads the empty gameplay scene, runs the ad
 * start-up, stores the preferences and only then creates the controller's object and switches it
 * on. Tests then drive time through Step and Frame and read results through the small query
 * helpers. The three static instances are shared by all tests in the process, so they are cleared
 * at both ends of a world's life.
 */
#pragma once

// A small gameplay world for the game controller: the ad test world (preferences, device, services,
// switch board, ad manager) plus a game controller with every panel, text, bar, sound source and
// clip it drives, as children of its object. Level resources come from a temporary assets folder
// with a build list of three scenes, so loads and resource paths are real.
//
//   coretest::CoreOptions o;
//   o.prefs = {{"FirstOpen", 1}, {"Quest", 2}};
//   coretest::CoreWorld w(o);
//   w.Step(0.1);   // the controller's first frame
//   EXPECT_EQ(w.Text(w.gm->MissionStatement), "Find 5 Rubbies Hidden in the Home!");

#include "Ads_Data/AdsTestWorld.h"
#include "game/gameplay/core/CameraDropper.h"
#include "game/gameplay/core/CoinManager.h"
#include "game/gameplay/core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace coretest {

// A folder of assets under the temp dir: the build list and one marker object per level resource,
// named after its path, so a test can tell which resource was loaded.
class LevelAssets {
 public:
  LevelAssets() {
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // several worlds built within one process.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("i7core-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    // The position in the build list is the scene's index: "Cat Main GamePlay" is third and so has
    // index 2, which the retry test checks.
    Write("project.json", R"({"buildList": ["Boot", "MainMenu", "Cat Main GamePlay"],
        "tags": ["Untagged", "Player", "Item", "Gem", "Key", "ChestBox"],
        "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "GroundedItem", "Item"]})");
    // The scenes hold no objects, so after a load the world contains just what was kept across it
    // and what the fixture creates.
    for (const char* scene : {"Boot", "MainMenu", "Cat Main GamePlay"})
      Write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    for (const char* folder : {"LevelsHome", "LevelsOffice", "LevelsOutdoor"})
      for (const char* level : {"LevelGem", "LevelKeys"}) {
        // For example "LevelsHome/LevelGem" becomes resources/LevelsHome/LevelGem.json, and the
        // same string is the name of its root object. The root has one child, "Piece".
        std::string path = std::string(folder) + "/" + level;
        Write("resources/" + path + ".json", R"({"root": {"name": ")" + path + R"(",
            "transform": {"position": [3, 0, 4]}, "children": [{"name": "Piece"}]}})");
      }
  }
  ~LevelAssets() {
    // The overload with an error code does not throw when removal fails, as an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would remove the same folder a second time, while the other object may still be using
  // it.
  LevelAssets(const LevelAssets&) = delete;
  LevelAssets& operator=(const LevelAssets&) = delete;
  std::string dir() const { return dir_.string(); }

 private:
  void Write(const std::string& relative, const std::string& text) const {
    // An ofstream does not create folders, so the parents are made first. The stream is a
    // temporary, so the file is flushed and closed when the statement ends.
    auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::filesystem::path dir_;
};

struct CoreOptions {
  // Written after the ad start-up, so these values win over anything the start-up stored under the
  // same keys, and before the controller exists.
  std::map<std::string, int> prefs;
  bool isgamePlay = true;
  bool withBoard = true;
  bool withManager = true;
  bool online = true;
  // Served remote configuration.
  nlohmann::json remoteKeys = nlohmann::json::object();
  services::AdNetworkSettings ads = servicestest::QuickSettings();
};

class CoreWorld {
 public:
  explicit CoreWorld(CoreOptions options = {}) : assets_(), ads(AdsOptions(options)) {
    // Static instances survive from one test to the next. They are emptied before the new
    // controller is created, so it cannot meet one left by an earlier world.
    GameManager::instance.Reset();
    CoinManager::Instance.Reset();
    CameraDropper::instance.Reset();
    auto scenes = platform::SetUpScenes(world(), assets_.dir());
    EXPECT_TRUE(scenes.ok()) << scenes.message();
    sceneManager = scenes.value();
    // The switch board and the ad manager live in the first scene and outlast every load.
    if (ads.boardObject) world().KeepAcrossLoads(ads.boardObject);
    if (ads.managerObject) world().KeepAcrossLoads(ads.managerObject);
    // The load has to come before the camera and the controller are created: a scene load removes
    // objects that are not kept, as the retry test shows for the controller.
    EXPECT_TRUE(sceneManager->LoadSceneNow("Cat Main GamePlay").ok());
    // The board has fetched long before the gameplay scene starts.
    ads.StartUp();
    for (auto& [key, value] : options.prefs) ads.prefs->SetInt(key, value);
    audio = &platform::Audio::Of(world());
    audio->Mark();

    platform::World::Construction build(world());
    cameraObject = world().CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<platform::Camera>();

    root = world().CreateObject("GameManager");
    root->SetActive(false);  // the fields are set before its creation callbacks
    gm = root->AddComponent<GameManager>();
    gm->isgamePlay = options.isgamePlay;
    gm->LevelUp = Panel("LevelUp");
    gm->achivedIcon = Panel("achivedIcon");
    gm->QuestUnlocked = Panel("QuestUnlocked");
    gm->intyerMsg = Panel("intyerMsg");
    gm->coffeeBreak = Panel("coffeeBreak");
    gm->FailPanel = Panel("FailPanel");
    gm->HitPanel = Panel("HitPanel");
    gm->LoadingPanel = Panel("LoadingPanel");
    // HomeScreen, adicon and peeadicon start visible and the other panels hidden. A test that
    // expects something to be hidden must therefore show it first, or the check holds without the
    // controller doing anything.
    gm->HomeScreen = Panel("HomeScreen", true);
    gm->PlayerControlls = Panel("PlayerControlls");
    gm->Tutorial = Panel("Tutorial");
    gm->GemsParticles = Panel("GemsParticles");
    gm->KeyParticle = Panel("KeyParticle");
    gm->rewardParticles = Panel("rewardParticles");
    gm->adicon = Panel("adicon", true);
    gm->peeadicon = Panel("peeadicon", true);
    gm->LevelTxt = Label("LevelTxt");
    gm->MissionStatement = Label("MissionStatement");
    gm->TargetsTxt = Label("TargetsTxt");
    gm->SurvivalTxt = Label("SurvivalTxt");
    gm->CoinsCounter = Label("CoinsCounter");
    gm->KeysCounter = Label("KeysCounter");
    // In the menu these two labels stay null, so the controller has to get through its menu frames
    // without them.
    if (options.isgamePlay) {
      gm->poopsUpdate = Label("poopsUpdate");
      gm->peeUpdate = Label("peeUpdate");
    }
    gm->LevelFillBar = Bar("LevelFillBar");
    gm->fillBar = Bar("fillBar");

    settingsPanel = world().CreateObject("SettingsPanel", root);
    // The animator gets a controller of its own that declares just the bool isOpen.
    auto* settingsAnimator = settingsPanel->AddComponent<platform::Animator>();
    settingsAnimator->controller = std::make_shared<platform::AnimatorController>("Settings");
    settingsAnimator->controller->parameters.push_back({.name = "isOpen", .type = platform::AnimatorParameterType::Bool});
    gm->SetingAnim = settingsAnimator;

    gm->BtnAudioSource = Source("BtnAudioSource");
    gm->FootStepsAudioSource = Source("FootStepsAudioSource");
    gm->FootStepsAudioSource->SetClip(Clip("footsteps"));
    gm->ItemAudioSource = Source("ItemAudioSource");
    gm->BtnSound = Clip("BtnSound");
    gm->catVocal = Clip("catVocal");
    gm->catJump = Clip("catJump");
    gm->ItemDrop = Clip("ItemDrop");
    gm->CatPunch = Clip("CatPunch");
    gm->CatDie = Clip("CatDie");
    gm->gemSound = Clip("gemSound");
    gm->keySound = Clip("keySound");
    gm->punchSound = Clip("punchSound");
    gm->cryingCat = Clip("cryingCat");
    gm->ItenGrab = {Clip("grab0"), Clip("grab1"), Clip("grab2")};

    // The template has no parent, so unlike the panels it is not a child of the controller's
    // object. It stays inactive.
    poopTemplate = world().CreateObject("Poop");
    poopTemplate->SetActive(false);
    poopTemplate->AddComponent<platform::SphereCollider>();
    poopTemplate->AddComponent<platform::Rigidbody>()->useGravity = false;
    gm->Poop = poopTemplate;
    root->SetActive(true);
  }

  ~CoreWorld() {
    // The destructor body runs before the members are destroyed, so the static instances are
    // emptied while the world and its objects still exist.
    GameManager::instance.Reset();
    CoinManager::Instance.Reset();
    CameraDropper::instance.Reset();
  }

  platform::World& world() { return ads.world; }
  // With the default frame of 0.1 s a timer is noticed up to a frame late, so tests look a little
  // before and a little after each deadline, not exactly on it.
  void Step(double seconds, float dt = 0.1f) { ads.Step(seconds, dt); }
  void Frame(float dt = 0.1f) { ads.Frame(dt); }
  int Pref(const std::string& key) { return ads.prefs->GetInt(key); }
  void SetPref(const std::string& key, int value) { ads.prefs->SetInt(key, value); }
  int Vibrations() const { return ads.device->vibrations(); }
  int Played(const std::string& clip) const { return audio->Played(clip); }

  // The marker "<unset>" tells a label that was never assigned from one whose text is empty.
  static std::string Text(const platform::Ref<platform::Text>& t) { return t ? t->text : "<unset>"; }
  // Reads the object's own flag and not its parents'. A null reference counts as hidden.
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeSelf(); }
  // The level holder under the controller, and what it holds.
  platform::GameObject* Holder() const { return gm->StageHolderObject(); }
  // Counts by name across the whole world, so a holder that the controller no longer refers to is
  // still found.
  int HoldersInWorld() const {
    int n = 0;
    ads.world.ForEachObject([&](platform::GameObject& o) { n += o.name() == "GenerateLevels" ? 1 : 0; });
    return n;
  }

 private:
  // Static because it runs in the constructor's initialiser list, where ads does not exist yet.
  static adstest::AdsWorldOptions AdsOptions(const CoreOptions& o) {
    adstest::AdsWorldOptions a;
    a.withBoard = o.withBoard;
    a.withManager = o.withManager;
    a.online = o.online;
    a.remoteKeys = o.remoteKeys;
    a.ads = o.ads;
    return a;
  }
  platform::GameObject* Panel(const std::string& name, bool active = false) {
    auto* o = world().CreateObject(name, root);
    o->SetActive(active);
    return o;
  }
  platform::Text* Label(const std::string& name) {
    return world().CreateObject(name, root)->AddComponent<platform::Text>();
  }
  platform::Image* Bar(const std::string& name) {
    auto* image = world().CreateObject(name, root)->AddComponent<platform::Image>();
    image->type = platform::ImageType::Filled;
    // Starting half full makes a later reading of 0 meaningful: the controller must have emptied
    // the bar itself.
    image->SetFillAmount(0.5f);
    return image;
  }
  platform::AudioSource* Source(const std::string& name) {
    auto* s = world().CreateObject(name, root)->AddComponent<platform::AudioSource>();
    // Keeps the sources silent when the root is activated, so a sound comes from an explicit call.
    s->playOnAwake = false;
    return s;
  }
  std::shared_ptr<platform::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<platform::AudioClip>(name);
    clip->length = 0.5f;
    return clip;
  }

  // Declared ahead of ads because members are built in this order and destroyed in reverse: the
  // folder exists before the world and is removed after it.
  LevelAssets assets_;

 public:
  adstest::AdsTestWorld ads;
  platform::SceneManager* sceneManager = nullptr;
  platform::Audio* audio = nullptr;
  platform::GameObject* cameraObject = nullptr;
  platform::GameObject* root = nullptr;
  platform::GameObject* settingsPanel = nullptr;
  platform::GameObject* poopTemplate = nullptr;
  // A scene load destroys this object and its children, but the plain pointers here keep their old
  // values. A test that crosses a load takes a platform::Ref first and asks that instead.
  GameManager* gm = nullptr;
};

}  // namespace coretest
