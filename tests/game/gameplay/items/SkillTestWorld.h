/*
 * Builds one scene in which the controller, the offer panel, the cat, the glove and Mom already
 * refer to each other, so a test can start a skill at any point of the chain and see it arrive at
 * the other end. A test calls the game's own methods on `gm`, `panel` or `pd`, lets time pass with
 * Step() or Frames(), both in frames of 0.02 s, and reads the outcome through Shown(), MomState()
 * and the panel readers. The objects live in the world inside `core`, and the raw pointers only
 * refer to them. Without Mom her pointers stay null, and MomState() may not be called.
 */
#pragma once

// The game controller's small world (ad manager, switch board, services) with what the skills
// touch: the offer panel with its pictures, texts, previews and buttons; the cat's controller with
// its gun, buttons, shot templates and the glove; Mom with the effect objects on her and an
// animator that knows every skill state; the skill zones.
//
//   skilltest::SkillWorld w;
//   w.gm->ShowSpecialPanel();
//   EXPECT_EQ(w.Title(), "Bees Ball");

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/items/GunPickUp.h"
#include "game/gameplay/items/GunShot.h"
#include "game/gameplay/player/Punching.h"
#include "game/gameplay/items/SpecialEffect.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "gameplay/core/CoreTestWorld.h"
#include "platform/core/Assets.h"
#include "platform/ui/ParticleSystem.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skilltest {

// The index is the skill number used throughout: 0 to 2 are the guns, 3 the glove, 4 the advert.
// The world fills the panel from this list and the tests compare against it.
inline const std::array<const char*, 5> kTitles{"Fire Ball", "Bees Ball", "Electric Ball", "Punch Glove", "Ad"};

// With `withManager` false the world has no ad manager, so a claim has no video to show.
inline coretest::CoreOptions Options(bool withManager = true) {
  coretest::CoreOptions o;
  o.isgamePlay = false;  // the menu half starts nothing of its own
  o.withManager = withManager;
  return o;
}

class SkillWorld {
 public:
  explicit SkillWorld(coretest::CoreOptions options = Options(), bool withMom = true) : core(std::move(options)) {
    gm = core.gm;
    platform::World& w = core.world();
    // A named local, so it lives until the constructor returns and the whole scene is built and
    // wired within its scope.
    platform::World::Construction build(w);
    gm->EnvVideoPickups = w.CreateObject("EnvVideoPickups");
    gm->fireEffect = Hidden("fireEffect");
    gm->BeeParticles = Hidden("BeeParticles");
    gm->BeeSounds = Hidden("BeeSounds");
    gm->electricEffect = Hidden("electricEffect");

    // Switched off before the panel component is added, because switching it on is what opens an
    // offer; the fields below are all filled by then.
    panelObject = Hidden("SkillOffer");
    panel = panelObject->AddComponent<SpecialEffect>();
    panel->Skill_Img = w.CreateObject("SkillImage", panelObject)->AddComponent<platform::Image>();
    panel->Btn_Img = w.CreateObject("ClaimImage", panelObject)->AddComponent<platform::Image>();
    panel->SkillTitle = w.CreateObject("Title", panelObject)->AddComponent<platform::Text>();
    panel->SkillDescription = w.CreateObject("Description", panelObject)->AddComponent<platform::Text>();
    claimBtn = w.CreateObject("ClaimBtn", panelObject);
    adsBtn = w.CreateObject("AdsBtn", panelObject);
    // Starts as for a gun or glove offer, with the claim button on and the advert button off.
    adsBtn->SetActive(false);
    panel->claimBtn = claimBtn;
    panel->adsBtn = adsBtn;
    // Each list gets an entry for each of the five offers. The numbered names let a test tell
    // which was used: for offer 2 Picture() gives "skill2" and ClaimPicture() "claim2".
    for (int i = 0; i < 5; ++i) {
      panel->skills.push_back(std::make_shared<platform::Sprite>(std::string("skill") + std::to_string(i)));
      panel->Btns.push_back(std::make_shared<platform::Sprite>(std::string("claim") + std::to_string(i)));
      panel->TitleTxt.push_back(kTitles[static_cast<size_t>(i)]);
      panel->DesTxt.push_back(std::string("About ") + kTitles[static_cast<size_t>(i)]);
      auto* preview = w.CreateObject(std::string("Preview") + std::to_string(i), panelObject);
      preview->SetActive(false);
      panel->SkillVideos.push_back(preview);
    }
    gm->SpecialEffect = panelObject;

    cat = w.CreateObject("Cat");
    pd = cat->AddComponent<PlayerDetection>();
    pd->Fire_gun = Hidden("Fire_gun");
    pd->GunBtn = Hidden("GunBtn");
    pd->PunchBtn = Hidden("PunchBtn");
    // A child of the cat, one unit up and half a unit ahead; an armed shot hangs here until it is
    // fired.
    pd->spawnPoint = w.CreateObject("spawnPoint", cat);
    pd->spawnPoint->transform().SetLocalPosition({0, 1, 0.5f});
    // Pointers to the controller's three references, in skill order, so the loop below stores shot
    // 0 as yellow, 1 as green and 2 as blue.
    const std::array<platform::Ref<platform::GameObject>*, 3> shots{&pd->yellowBall, &pd->greenBall, &pd->blueBall};
    for (int i = 0; i < 3; ++i) *shots[static_cast<size_t>(i)] = ShotTemplate(i, true);
    panel->detection = pd;

    glove = Hidden("Glove");
    stretch = w.CreateObject("Stretch", glove);
    stretch->transform().SetLocalScale({1, 1, 0.2f});
    punchFx = w.CreateObject("PunchParticles", glove)->AddComponent<platform::ParticleSystem>();
    // Off, as for the dust below, so that particles seen playing were started by the glove's code
    // and not by the object coming on.
    punchFx->playOnAwake = false;
    dustFx = w.CreateObject("DustParticles", glove)->AddComponent<platform::ParticleSystem>();
    dustFx->playOnAwake = false;
    punching = glove->AddComponent<Punching>();
    punching->BoxStretch = stretch;
    punching->PunchParticles = punchFx;
    punching->dustParticles = dustFx;
    pd->punch = glove;

    if (withMom) {
      mom = w.CreateObject("Mom");
      mom->SetTag("Granny");
      mom->transform().SetPosition({0, 0, 10});
      auto* body = mom->AddComponent<platform::CapsuleCollider>();
      body->radius = 0.3f;
      body->height = 1.7f;
      // Half of the height, which puts the capsule's feet at Mom's own position.
      body->center = {0, 0.85f, 0};
      auto controller = std::make_shared<platform::AnimatorController>("Mom");
      // The attack states have no transition leading to them, so game code has to enter them by
      // name; the angry gesture alone is reached by a trigger.
      controller->AddParameter("MoveSpeed", platform::AnimatorParameterType::Float)
          .AddParameter("AngryPointingGesture", platform::AnimatorParameterType::Trigger)
          .AddState("Idle")
          .AddState("AngryPointingGesture")
          .AddState("FireAttack")
          .AddState("BeesAttack")
          .AddState("ElectricShok")
          .AddState("HitPunch");
      // From any state, so the reset can take her out of whichever attack is playing.
      controller->AddAnyStateTransition("AngryPointingGesture")
          .conditions.push_back({"AngryPointingGesture", platform::ConditionMode::If, 0});
      momAnim = mom->AddComponent<platform::Animator>();
      momAnim->controller = controller;
      granny = mom->AddComponent<Granny>();
      granny->animator = momAnim;
      granny->SpecialHit = Hidden("SpecialHit");
      gm->granny = granny;
      gm->grannyAnim = momAnim;
      punching->granny = granny;
    }
  }

  // The object comes back switched off, so whatever a caller adds to it is added to an inactive
  // object.
  platform::GameObject* Hidden(const std::string& name) {
    auto* o = core.world().CreateObject(name);
    o->SetActive(false);
    return o;
  }

  // A shot template as the scene keeps it: switched off, a small kinematic trigger.
  platform::GameObject* ShotTemplate(int skill, bool endsOnMom) {
    auto* shot = Hidden(std::string("Shot") + std::to_string(skill));
    auto* ball = shot->AddComponent<platform::SphereCollider>();
    ball->isTrigger = true;
    ball->radius = 0.1f;
    auto* body = shot->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    shot->AddComponent<GunShot>()->curr_skill = skill;
    // GunShotEnd is what makes a shot end after touching Mom. Without it the shot lives on, which
    // the tests of repeated touches need.
    if (endsOnMom) shot->AddComponent<GunShotEnd>();
    return shot;
  }

  void Step(double seconds) { core.Step(seconds, 0.02f); }
  void Frames(int n) { core.ads.Frames(n, 0.02f); }

  std::string Title() const { return panel->SkillTitle->text; }
  std::string Description() const { return panel->SkillDescription->text; }
  // An empty name means that no sprite has been set, as on a fresh panel.
  std::string Picture() const { return panel->Skill_Img->sprite ? panel->Skill_Img->sprite->Name() : ""; }
  std::string ClaimPicture() const { return panel->Btn_Img->sprite ? panel->Btn_Img->sprite->Name() : ""; }
  // The index of the one preview shown, -1 for none, -2 for more than one.
  int PreviewShown() const {
    int shown = -1;
    // With previews 1 and 3 on, `shown` goes from -1 to 1 and then to -2; any further one leaves
    // it at -2.
    for (size_t i = 0; i < panel->SkillVideos.size(); ++i)
      if (panel->SkillVideos[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  // False for an empty reference too. It reads the object's own switch, so a child of a hidden
  // parent can still count as shown.
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeSelf(); }
  std::string MomState() const { return momAnim->currentStateName(); }

  // Opens the panel as the scene does (switching it on), then closes it again.
  void Open() { panelObject->SetActive(true); }
  void Close() { panelObject->SetActive(false); }

  // Declared first, so it is ready before the pointers below get their nulls and the constructor
  // body fills them in.
  coretest::CoreWorld core;
  GameManager* gm = nullptr;
  platform::GameObject* panelObject = nullptr;
  SpecialEffect* panel = nullptr;
  platform::GameObject* claimBtn = nullptr;
  platform::GameObject* adsBtn = nullptr;
  platform::GameObject* cat = nullptr;
  PlayerDetection* pd = nullptr;
  platform::GameObject* glove = nullptr;
  platform::GameObject* stretch = nullptr;
  Punching* punching = nullptr;
  platform::ParticleSystem* punchFx = nullptr;
  platform::ParticleSystem* dustFx = nullptr;
  // This pointer and the two after it stay null in a world built without Mom.
  platform::GameObject* mom = nullptr;
  Granny* granny = nullptr;
  platform::Animator* momAnim = nullptr;
};

}  // namespace skilltest
