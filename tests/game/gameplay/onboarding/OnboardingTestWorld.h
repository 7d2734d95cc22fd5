#pragma once

// Small worlds for the tutorial and the intro: the ad test world (preferences, device, services,
// switch board, ad manager) plus the tutorial's object with its panels, controls, arrows and banner,
// or the intro's object with its figures, sounds and the objects its end switches on.
//
//   onboardingtest::TutorialWorld w;   // a fresh installation; w.Build() again is a reload
//   w.Frame();                         // the tutorial's first frame
//   w.tutorial->StartPanel();

#include "Ads_Data/AdsTestWorld.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/onboarding/StartCutScene.h"
#include "game/gameplay/onboarding/Tutorial.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace onboardingtest {

// Every key the tutorial keeps, for carrying a store over to the next run.
inline const std::vector<std::string>& TutorialKeys() {
  static const std::vector<std::string> keys = {"GameTut",    "FirstOpen", "TutorialStatus", "StartPanel",
                                                "instPanel", "lookPanel", "movePanel"};
  return keys;
}

inline adstest::AdsWorldOptions Quiet(bool online = true) {
  adstest::AdsWorldOptions o;
  o.online = online;
  return o;
}

class TutorialWorld {
 public:
  // `momActive`: Mom's object, bound to the tutorial's field, is on (off: in the scene, switched off).
  explicit TutorialWorld(const std::map<std::string, int>& prefs = {}, bool momActive = true)
      : ads(Quiet()), momActive_(momActive) {
    Tutorial::instance.Reset();
    Granny::instance.Reset();
    for (auto& [key, value] : prefs) ads.prefs->SetInt(key, value);
    Build();
  }
  ~TutorialWorld() {
    Tutorial::instance.Reset();
    Granny::instance.Reset();
  }

  // A new start of the gameplay scene in the same run: the old objects go (their disable
  // callbacks run), new ones come as the scene and the intro's end leave them on a first opening:
  // the start panel showing, everything else hidden.
  void Build() {
    if (canvas) ads.world.DestroyImmediate(canvas);
    if (object) ads.world.DestroyImmediate(object);
    platform::World::Construction build(ads.world);
    canvas = ads.world.CreateObject("Canvas");
    startPanel = Panel("startPanel", true);
    instructionpanel = Panel("instructionpanel");
    lookPanel = Panel("lookPanel");
    movePanel = Panel("movePanel");
    joyStick = Panel("joyStick");
    touchPad = Panel("touchPad");
    OthersBtns = Panel("OthersBtns");
    arrow0 = Panel("Arrow0");
    arrow1 = Panel("Arrow1");
    banner = Panel("TutorialPanel");
    text = ads.world.CreateObject("TutorialTxt", banner)->AddComponent<platform::Text>();
    auto* momObject = ads.world.CreateObject("Granny", canvas);
    mom = momObject->AddComponent<Granny>();
    momObject->SetActive(momActive_);

    object = ads.world.CreateObject("Tutorial");
    object->SetActive(false);  // the fields are set before its creation callbacks
    tutorial = object->AddComponent<Tutorial>();
    tutorial->TutorialArrow = {arrow0, arrow1};
    tutorial->joyStick = joyStick;
    tutorial->touchPad = touchPad;
    tutorial->OthersBtns = OthersBtns;
    tutorial->startPanel = startPanel;
    tutorial->instructionpanel = instructionpanel;
    tutorial->lookPanel = lookPanel;
    tutorial->movePanel = movePanel;
    tutorial->TutorialPanel = banner;
    tutorial->TutorialTxt = text;
    tutorial->granny = mom;
    object->SetActive(true);
  }

  void Step(double seconds) { ads.Step(seconds); }
  void Frame() { ads.Frame(); }
  int Pref(const std::string& key) { return ads.prefs->GetInt(key); }
  std::map<std::string, int> Keys() {
    std::map<std::string, int> out;
    for (auto& key : TutorialKeys()) out[key] = Pref(key);
    return out;
  }
  static bool Shown(const platform::GameObject* o) { return o && o->activeSelf(); }
  bool Banner() const { return Shown(banner); }
  std::string BannerText() const { return text->text; }

  adstest::AdsTestWorld ads;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* object = nullptr;
  Tutorial* tutorial = nullptr;
  platform::GameObject *startPanel = nullptr, *instructionpanel = nullptr, *lookPanel = nullptr,
                       *movePanel = nullptr;
  platform::GameObject *joyStick = nullptr, *touchPad = nullptr, *OthersBtns = nullptr;
  platform::GameObject *arrow0 = nullptr, *arrow1 = nullptr, *banner = nullptr;
  platform::Text* text = nullptr;
  Granny* mom = nullptr;

 private:
  bool momActive_ = true;
  platform::GameObject* Panel(const std::string& name, bool active = false, platform::GameObject* parent = nullptr) {
    auto* o = ads.world.CreateObject(name, parent ? parent : canvas);
    o->SetActive(active);
    return o;
  }
};

// Writes the name of its object to a shared list when it is enabled: the order the end switches on.
class EnableRecorder : public platform::Component {
 public:
  std::vector<std::string>* order = nullptr;
  void OnEnable() override {
    if (order) order->push_back(gameObject().name());
  }
};

struct IntroOptions {
  std::map<std::string, int> prefs;
  bool online = true;
  bool withManager = true;
  bool startUp = true;  // the ads are ready before the scene starts
};

class IntroWorld {
 public:
  explicit IntroWorld(const IntroOptions& options = {}) : ads(Ads(options)) {
    if (options.startUp) ads.Step(2);
    for (auto& [key, value] : options.prefs) ads.prefs->SetInt(key, value);
    audio = &platform::Audio::Of(ads.world);
    audio->Mark();

    platform::World::Construction build(ads.world);
    player = Off("player");
    FollowGranny = Off("FollowGranny");
    GameDoors = Off("GameDoors");
    TutorialObject = Off("TutorialObject");
    StartPanel = Off("StartPanel");
    FadeScreen = Off("FadeScreen", false);

    object = ads.world.CreateObject("StartCutScene");
    object->SetActive(false);
    anim = object->AddComponent<platform::Animator>();
    anim->SetEnabled(false);  // enabled by the end of the fade
    intro = object->AddComponent<StartCutScene>();
    intro->player = player;
    intro->FollowGranny = FollowGranny;
    intro->GameDoors = GameDoors;
    intro->TutorialObject = TutorialObject;
    intro->StartPanel = StartPanel;
    intro->FadeScreen = FadeScreen;
    intro->CatAnim = Figure("CatAnim", {"Arm_Cat|Idle_1", "Arm_Cat|Run_F_IP"});
    intro->GrannyAim = Figure("GrannyAim", {"Idle"});
    intro->GrannyAim->controller->parameters.push_back({.name = "MoveSpeed"});
    intro->DoorAnim = Figure("DoorAnim", {"Idle", "DoorsOpen", "DoorsClose"});
    intro->OpenAudio = Source("OpenAudio");
    intro->close = Source("close");
    intro->letter = Source("letter");
    intro->footsteps = Source("footsteps");
    intro->catmeow = Source("catmeow");
    intro->granyspeak = Source("granyspeak");
    object->SetActive(true);
  }

  void Step(double seconds) { ads.Step(seconds); }
  void Frame() { ads.Frame(); }
  int Pref(const std::string& key) { return ads.prefs->GetInt(key); }
  int Played(const std::string& clip) const { return audio->Played(clip); }
  static bool Shown(const platform::GameObject* o) { return o && o->activeSelf(); }
  bool PlayOn() const {
    return Shown(player) && Shown(FollowGranny) && Shown(GameDoors) && Shown(TutorialObject) && Shown(StartPanel);
  }

  adstest::AdsTestWorld ads;
  platform::Audio* audio = nullptr;
  std::vector<std::string> enabledOrder;
  platform::GameObject *player = nullptr, *FollowGranny = nullptr, *GameDoors = nullptr, *TutorialObject = nullptr,
                       *StartPanel = nullptr, *FadeScreen = nullptr;
  platform::GameObject* object = nullptr;
  platform::Animator* anim = nullptr;
  StartCutScene* intro = nullptr;

 private:
  static adstest::AdsWorldOptions Ads(const IntroOptions& o) {
    adstest::AdsWorldOptions a;
    a.online = o.online;
    a.withManager = o.withManager;
    a.remoteKeys = {{"AdInter", true}};  // the MAX interstitial loads
    return a;
  }
  platform::GameObject* Off(const std::string& name, bool recorded = true) {
    auto* o = ads.world.CreateObject(name);
    if (recorded) o->AddComponent<EnableRecorder>()->order = &enabledOrder;
    o->SetActive(false);
    return o;
  }
  platform::Animator* Figure(const std::string& name, const std::vector<std::string>& states) {
    auto* a = ads.world.CreateObject(name)->AddComponent<platform::Animator>();
    a->controller = std::make_shared<platform::AnimatorController>(name);
    for (auto& s : states) a->controller->AddState(s);
    return a;
  }
  platform::AudioSource* Source(const std::string& name) {
    auto* s = ads.world.CreateObject(name)->AddComponent<platform::AudioSource>();
    s->playOnAwake = false;
    auto clip = std::make_shared<platform::AudioClip>(name);
    clip->length = 0.5f;
    s->SetClip(clip);
    return s;
  }
};

}  // namespace onboardingtest
