// The shipping gameplay scene and its level resources, loaded by the scene loader from the
// repository's assets and stepped like a run: it must load, play a few seconds without an error,
// and hold what the gameplay code takes for granted of its data.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/GunPickUp.h"
#include "game/gameplay/items/GunShot.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/items/SpecialEffect.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/player/Punching.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using scenetest::kFrame;
using scenetest::Problems;
using scenetest::Returning;

// Loaded by its build index, as the menu loads it.
struct GameplayScene : scenetest::GameplayRun {
  // The `true` selects the load by kGameplayBuildIndex instead of by scene name.
  explicit GameplayScene(const std::map<std::string, int>& prefs) : GameplayRun(prefs, true) {}
};

// Quiet means no error and no warning other than the items' own pick and throw lines.
void ExpectQuiet(const platform::LogCapture& log) {
  // The capture starts before the world is built, so problems logged during the load count as
  // well. A line is let through when "+++++" stands anywhere in its text. Each other line adds its
  // own non-fatal failure, so one run reports them all.
  for (auto& text : Problems(log))
    if (text.find("+++++") == std::string::npos) ADD_FAILURE() << "logged: " << text;
}

// An empty map writes no preference at all, which is what makes this a first run.
TEST(ShippingGameplayScene, IsBuildIndexTwoAndLoadsAndPlaysWithoutAnErrorOnAFirstRun) {
  GameplayScene s({});
  ASSERT_TRUE(s.ok);
  // The scene was asked for by number, so matching the name shows that index 2 leads to the
  // gameplay scene.
  EXPECT_EQ(platform::SceneManager::Of(*s.world).activeSceneName(), "Cat Main GamePlay");
  s.Seconds(3);
  ExpectQuiet(s.log);
  // A first run leaves the tutorial up and sets no quest until it says so.
  EXPECT_TRUE(s.At("GamePlayCanvas/Tutorial")->activeInHierarchy());
  EXPECT_EQ(s.gm()->TotalTargets, 0);
}

TEST(ShippingGameplayScene, AReturningPlayerGetsTheControlsAndTheQuestAndPlaysWithoutAnError) {
  GameplayScene s(Returning(3));
  ASSERT_TRUE(s.ok);
  // Time is simulated in steps of kFrame, so six seconds are about 360 frames and do not depend on
  // the wall clock.
  s.Seconds(6);  // past the cat's first meow at 5 s
  ExpectQuiet(s.log);
  EXPECT_FALSE(s.At("GamePlayCanvas/Tutorial")->activeSelf());
  EXPECT_TRUE(s.At("GamePlayCanvas/PlayerControlls")->activeInHierarchy());
  EXPECT_EQ(s.gm()->TotalTargets, 3);
  EXPECT_TRUE(s.gm()->isgamePlay);
}

TEST(ShippingGameplayScene, TheCollaboratorsFindEachOther) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  // A few frames run first, so that the scene's objects have had their start before the links
  // between them are read.
  s.Seconds(0.2f);
  ASSERT_TRUE(PlayerDetection::instance);
  ASSERT_TRUE(Granny::instance);
  // These compare addresses: the static instances, the controller's links and the objects in the
  // world must be the same objects, not merely non-null.
  EXPECT_EQ(GameManager::instance.get(), s.gm());
  EXPECT_EQ(s.gm()->granny.get(), Granny::instance.get());
  EXPECT_EQ(Granny::instance->player.get(), PlayerDetection::instance.get());
  PlayerDetection& cat = *PlayerDetection::instance;
  ASSERT_TRUE(cat.cam);
  // The camera must be a direct child of the cat. A node put between them would fail this even
  // though the camera would still move along.
  EXPECT_EQ(cat.cam->gameObject().parent(), &cat.gameObject()) << "the first-person camera rides on the cat";
  EXPECT_TRUE(cat.cam->gameObject().CompareTag("MainCamera"));
  EXPECT_TRUE(cat.gameObject().CompareTag("Player"));
  EXPECT_NE(cat.GetComponent<platform::CharacterMover>(), nullptr);
  EXPECT_TRUE(cat.isdetect);
  EXPECT_GT(cat.detectRange, 0);
  // The aim starts inside the cat: its own colliders must not stop the ray.
  EXPECT_EQ(cat.gameObject().layer(), 2);
}

TEST(ShippingGameplayScene, EveryAimableObjectIsACompleteItemAndThereAreTwelveOfSeveralKinds) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  // Counts what the two tags turn up. Total, breakable and ball counts have lower bounds, so
  // adding such items is fine; the dart, the football, the feeder and the special item must each
  // occur exactly once.
  int items = 0, breakable = 0, balls = 0, darts = 0, footballs = 0, feeders = 0, special = 0;
  for (const char* tag : {"Item", "Ball"})
    for (platform::GameObject* o : s.world->FindObjectsWithTag(tag)) {
      SCOPED_TRACE(o->Path());
      Item* item = o->GetComponent<Item>();
      // Fatal, because the checks and counts below read through `item`.
      ASSERT_NE(item, nullptr) << "the aim expects an Item on every \"Item\" and \"Ball\"";
      EXPECT_NE(o->GetComponent<platform::Rigidbody>(), nullptr);
      EXPECT_FALSE(o->GetComponents<platform::Collider>().empty());
      ASSERT_GT(o->ChildCount(), 0u) << "the intact model is the first child";
      // For an item without pieces this only says that the first child exists. For a breakable one
      // it says the pieces are not in the intact model's place.
      EXPECT_NE(o->FirstChild(), item->ItemPieces.get());
      ++items;
      breakable += item->ItemPieces ? 1 : 0;
      balls += o->CompareTag("Ball") ? 1 : 0;
      darts += item->isDart ? 1 : 0;
      footballs += item->isFootball ? 1 : 0;
      feeders += item->feeder ? 1 : 0;
      // Only a special item has to bring particles of its own.
      if (item->isSpecial) {
        ++special;
        EXPECT_TRUE(item->SpecialParticles);
      }
    }
  EXPECT_GE(items, 12);
  EXPECT_GT(breakable, 0);
  EXPECT_GT(balls, 0);
  EXPECT_EQ(darts, 1);
  EXPECT_EQ(footballs, 1);
  EXPECT_EQ(feeders, 1);
  EXPECT_EQ(special, 1);
}

TEST(ShippingGameplayScene, MomIsOnTheNavigationMeshAndWalksOnceStarted) {
  // A tutorial resumed at its pick step leaves her dormant until something starts her.
  auto resumed = Returning();
  // Returning() marks the tutorial as done, so this one key is set back to 0 while the intro stays
  // finished.
  resumed["GameTut"] = 0;
  GameplayScene s(resumed);
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(Granny::instance);
  Granny& mom = *Granny::instance;
  EXPECT_TRUE(mom.gameObject().CompareTag("Granny"));
  EXPECT_FALSE(mom.gameObject().GetComponents<platform::Collider>().empty());
  ASSERT_TRUE(mom.agent);
  ASSERT_TRUE(platform::NavMeshWorld::Of(*s.world).IsBuilt());
  // Taken by value and used for both measurements. Since she must not have moved before the start
  // call, the 0.3 at the end measures her walk alone.
  const platform::Vec3 start = mom.transform().position();
  s.Seconds(2);
  EXPECT_LT(platform::Distance(mom.transform().position(), start), 1e-3f) << "dormant until started";
  // The test starts her itself, in place of the game.
  mom.GrannyMoveStart();
  s.Seconds(3);
  EXPECT_GT(platform::Distance(mom.transform().position(), start), 0.3f) << "she walks her first leg";
  ExpectQuiet(s.log);
}

// She is switched on by the intro's end state in the same first frame, so she is started before
// her own first frame has taken her agent.
TEST(ShippingGameplayScene, AFinishedTutorialStartsMomWalkingAtTheFirstFrame) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(Granny::instance);
  // Nothing in this test calls GrannyMoveStart, so StartMove can only have been set by the scene's
  // own start-up.
  EXPECT_TRUE(Granny::instance->StartMove);
  // Measured after the first frames, so a shift during start-up does not count as walking.
  const platform::Vec3 start = Granny::instance->transform().position();
  s.Seconds(3);
  EXPECT_GT(platform::Distance(Granny::instance->transform().position(), start), 0.3f);
}

// The items look for the cat when they are enabled, while it still waits switched off.
TEST(ShippingGameplayScene, EveryItemKnowsTheCatAndTheController) {
  // Covers a first run and a returning one. The scene is local to the loop body, so the first
  // world is gone before the second is built.
  for (auto prefs : {std::map<std::string, int>{}, Returning()}) {
    GameplayScene s(prefs);
    ASSERT_TRUE(s.ok);
    s.Seconds(0.1f);
    // The search takes in the items that are switched off, so a hidden one must know the cat too.
    auto items = s.world->FindObjectsOfType<Item>(true);
    ASSERT_FALSE(items.empty());
    for (Item* item : items) {
      EXPECT_TRUE(item->playerDetection) << item->gameObject().name();
      EXPECT_TRUE(item->gameManager) << item->gameObject().name();
    }
  }
}

// The start order of the scene matters here: the intro's end state shows the start panel, the
// tutorial's first frame hides it again and reveals the controls, and only then may the game
// controller hide a finished tutorial.
TEST(ShippingGameplayScene, ALaterStartRevealsTheControlsAndHidesThePanels) {
  // `gameTut` replaces the value from Returning(), and `tutorialUp` is what both the tutorial
  // panel and its pick arrow must then show. With 1 both are down, with 0 both are up; all other
  // expectations are the same for the two cases.
  struct Case {
    const char* name;
    int gameTut;
    bool tutorialUp;
  };
  for (const Case& c : {Case{"finished", 1, false}, Case{"resumed at the pick step", 0, true}}) {
    SCOPED_TRACE(c.name);
    auto prefs = Returning();
    prefs["GameTut"] = c.gameTut;
    GameplayScene s(prefs);
    ASSERT_TRUE(s.ok);
    s.Seconds(0.2f);
    // What the player needs is checked through the whole hierarchy, because a control under a
    // hidden parent is not usable. The panels below are checked by their own switch, so each must
    // be turned off itself and not merely lie under something hidden.
    for (const char* path : {"Cat", "Mom", "GameDoors", "GamePlayCanvas/PlayerControlls/LookPad",
                             "GamePlayCanvas/PlayerControlls/Joystick", "GamePlayCanvas/PlayerControlls/OtherButtons"})
      EXPECT_TRUE(s.At(path)->activeInHierarchy()) << path;
    EXPECT_FALSE(s.At("StartCutScene")->activeSelf());
    EXPECT_FALSE(s.At("FadeCanvas/FadeScreen")->activeSelf());
    // The HUD is the cat camera's screen: it shows with the cat, never over the intro.
    EXPECT_EQ(s.At("GamePlayCanvas")->GetComponent<platform::Canvas>()->worldCamera.get(),
              s.At("Cat/CatCamera")->GetComponent<platform::Camera>());
    EXPECT_EQ(s.At("GamePlayCanvas/Tutorial")->activeSelf(), c.tutorialUp);
    EXPECT_FALSE(s.At("GamePlayCanvas/Tutorial/StartPanel")->activeSelf());
    EXPECT_EQ(s.At("GamePlayCanvas/Tutorial/PickArrow")->activeInHierarchy(), c.tutorialUp);
    ExpectQuiet(s.log);
  }
}

TEST(ShippingGameplayScene, AHitMomRunsAtTheCatOverTheMesh) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(Granny::instance && PlayerDetection::instance);
  Granny& mom = *Granny::instance;
  // Measures afresh at each call. The test never moves the cat, so a shrinking gap comes from
  // Mom's approach.
  auto gap = [&] {
    return platform::Distance(mom.transform().position(), PlayerDetection::instance->transform().position());
  };
  mom.GrannyMoveStart();
  mom.GrannyFollow(false);
  // The chase gets 1.1 seconds to begin before FollowPlayer is required, and the distance is taken
  // only after that.
  s.Seconds(1.1f);
  ASSERT_TRUE(mom.FollowPlayer);
  const float before = gap();
  s.Seconds(2);
  // At 0.8 a second she covers at most 1.6 in two seconds. Asking for more than 1.2 leaves 0.4 for
  // turning and for a path that is not straight: from a gap of 5.0 she must come under 3.8.
  EXPECT_LT(gap(), before - 1.2f) << "two seconds at 0.8 a second, toward the cat";
  ExpectQuiet(s.log);
}

TEST(ShippingGameplayScene, TheAimMeetsAnItemThenMomPastTheCatAndTheItemInItsPaw) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  ASSERT_TRUE(PlayerDetection::instance && PlayerDetection::instance->cam && PlayerDetection::instance->Crosshair);
  PlayerDetection& cat = *PlayerDetection::instance;
  // A reference to the camera's own transform, so each LookAt turns the real aim. The few frames
  // stepped after it let the cat cast its ray and recolour the crosshair.
  platform::Transform& eye = cat.cam->transform();
  eye.LookAt(s.At("Items/ToyBlock")->transform().position());
  s.Seconds(0.05f);
  EXPECT_EQ(cat.ItemPiked.get(), s.At("Items/ToyBlock"));
  EXPECT_EQ(cat.Crosshair->color, PlayerDetection::kGreen);
  // Picks up whatever the aim found, so the ToyBlock has to be the aimed item before this call.
  // The half second lets the pick finish.
  cat.PikBox();
  s.Seconds(0.5f);
  ASSERT_TRUE(cat.ispikItem);
  // With the block now held, the ray has to pass both the cat and the block. It is aimed at Mom's
  // body model, but the object it reports must be the one tagged Granny.
  eye.LookAt(s.At("Mom/Model/Body")->transform().position());
  s.Seconds(0.05f);
  EXPECT_EQ(cat.Crosshair->color, PlayerDetection::kRed);
  ASSERT_TRUE(cat.hit.gameObject);
  EXPECT_TRUE(cat.hit.gameObject->CompareTag("Granny"));
}

TEST(ShippingGameplayScene, MomsAnimatorKnowsEveryNameTheGameUses) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(Granny::instance && Granny::instance->animator);
  platform::Animator& anim = *Granny::instance->animator;
  ASSERT_TRUE(anim.controller);
  const auto& c = *anim.controller;
  using T = platform::AnimatorParameterType;
  // The type is compared as well as the name, so a parameter of the right name but the wrong kind
  // still fails. The first entry is spelled as std::pair to fix the list's type, which lets the
  // others be plain braces.
  for (auto [name, type] : {std::pair{"MoveSpeed", T::Float}, {"Attack", T::Trigger}, {"AngryPointingGesture", T::Trigger}}) {
    const auto* p = c.FindParameter(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->type, type) << name;
  }
  // FindState gives an index, and 0 is a valid one, so a missing state shows as a negative number.
  for (const char* state : {"FireAttack", "BeesAttack", "ElectricShok", "HitPunch"}) EXPECT_GE(c.FindState(state), 0) << state;
  // The controller must drive the same animator that Mom herself uses.
  EXPECT_EQ(s.gm()->grannyAnim.get(), &anim);

  platform::Animator* cat = PlayerDetection::instance ? PlayerDetection::instance->catAnim.get() : nullptr;
  ASSERT_TRUE(cat && cat->controller);
  for (auto [name, type] : {std::pair{"grab", T::Trigger}, {"push", T::Trigger}, {"isWalking", T::Bool}, {"isJumping", T::Bool}}) {
    const auto* p = cat->controller->FindParameter(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->type, type) << name;
  }
  ASSERT_TRUE(s.gm()->SetingAnim && s.gm()->SetingAnim->controller);
  EXPECT_NE(s.gm()->SetingAnim->controller->FindParameter("isOpen"), nullptr);
}

// The cat's capsule standing at a point: does it fit among the solids there?
bool CatFits(platform::World& world, platform::Vec3 at) {
  // Takes only x and z from `at`; the height is fixed to a cat standing on ground at 0. The
  // capsule fits when the physics world reports no penetration. `push` is there because the call
  // needs somewhere to write, and its value is not used.
  platform::Vec3 push;
  // `half` runs from the centre to the middle of each end cap: 0.31 - 0.22 = 0.09. With the centre
  // at 0.32 the caps sit at 0.23 and 0.41, so the capsule reaches from 0.01 to 0.63. That 0.01 at
  // the bottom keeps a floor at 0 from counting as an obstacle.
  const float radius = 0.22f, half = 0.31f - radius;
  const platform::Vec3 centre{at.x, 0.32f, at.z};
  return !platform::PhysicsWorld::Of(world).CapsulePenetration(centre - platform::Vec3(0, half, 0),
                                                               centre + platform::Vec3(0, half, 0), radius,
                                                               platform::PhysicsWorld::kAllLayers, nullptr, push);
}

TEST(ShippingGameplayScene, SkillZonesStandWhereTheCatWalksAndEverySkillHasItsSceneParts) {
  GameplayScene s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(PlayerDetection::instance && Granny::instance);
  PlayerDetection& cat = *PlayerDetection::instance;
  auto& nav = platform::NavMeshWorld::Of(*s.world);
  platform::GameObject* zones = s.At("HomeLevel/EnvVideoPickups");
  ASSERT_TRUE(zones);
  // The controller has to hold the same group that the path finds.
  EXPECT_EQ(s.gm()->EnvVideoPickups.get(), zones);
  std::map<std::string, int> tags;
  for (size_t i = 0; i < zones->ChildCount(); ++i) {
    platform::GameObject* zone = zones->GetChild(i);
    SCOPED_TRACE(zone->Path());
    // A tag not seen yet starts at 0, so this counts zones by tag. The lookups after the loop
    // likewise read 0 for a missing kind and fail there.
    ++tags[zone->tag()];
    EXPECT_TRUE(zone->CompareTag("GunShoks") || zone->CompareTag("Punch"));
    EXPECT_NE(zone->GetComponent<GunPickUp>(), nullptr);
    auto colliders = zone->GetComponents<platform::Collider>();
    ASSERT_FALSE(colliders.empty());
    EXPECT_TRUE(colliders[0]->isTrigger);
    const platform::Vec3 at = zone->transform().position();
    EXPECT_TRUE(CatFits(*s.world, at));
    // The zone's own height is dropped, so the path is asked for at ground level.
    auto path = nav.FindPath(cat.transform().position(), {at.x, 0, at.z});
    ASSERT_FALSE(path.empty()) << "the cat walks there";
    // The target borrows the height of the path's last point, so only the ground distance counts.
    // A path that stops 0.3 or more short of the zone fails.
    EXPECT_LT(platform::Distance(path.back(), {at.x, path.back().y, at.z}), 0.3f);
  }
  EXPECT_GE(tags["GunShoks"], 1);
  EXPECT_GE(tags["Punch"], 1);

  // The zone panel has an entry for each skill, the rotating one for each of its five slots.
  auto* zonePanel = s.gm()->SpecialEffect ? s.gm()->SpecialEffect->GetComponent<SpecialEffect>() : nullptr;
  // A wrong path gives null here and is carried on as a null panel, so the assertion below reports
  // it instead of the lookup crashing.
  platform::GameObject* msgObject = s.At("GamePlayCanvas/SkillMsgOffer");
  auto* msgPanel = msgObject ? msgObject->GetComponent<SpecialEffect>() : nullptr;
  ASSERT_TRUE(zonePanel && msgPanel);
  // Both panels go through the same checks with their own slot count. The count also tells which
  // one must be the message offer: 5 slots require isMsgOffer to be true, 4 require it to be
  // false.
  for (auto [panel, slots] : {std::pair{zonePanel, 4u}, std::pair{msgPanel, 5u}}) {
    SCOPED_TRACE(panel->gameObject().Path());
    EXPECT_EQ(panel->isMsgOffer, slots == 5);
    EXPECT_EQ(panel->detection.get(), &cat);
    EXPECT_TRUE(panel->Skill_Img && panel->Btn_Img && panel->SkillTitle && panel->SkillDescription);
    EXPECT_TRUE(panel->claimBtn && panel->adsBtn);
    // The lists may be longer than needed but not shorter. These are fatal because the loop below
    // indexes by slot.
    ASSERT_GE(panel->skills.size(), slots);
    ASSERT_GE(panel->Btns.size(), slots);
    ASSERT_GE(panel->TitleTxt.size(), slots);
    ASSERT_GE(panel->DesTxt.size(), slots);
    ASSERT_GE(panel->SkillVideos.size(), slots);
    for (size_t i = 0; i < slots; ++i) {
      EXPECT_TRUE(panel->skills[i] && panel->Btns[i] && panel->SkillVideos[i]) << i;
      EXPECT_FALSE(panel->TitleTxt[i].empty()) << i;
    }
  }

  // The shots home and end on Mom; the glove punches her.
  const platform::Ref<platform::GameObject>* shots[] = {&cat.yellowBall, &cat.greenBall, &cat.blueBall};
  // The order of the array is the skill number: yellow must carry curr_skill 0, green 1 and blue
  // 2. Swapping two balls in the scene fails here though each is a valid shot.
  for (int skill = 0; skill < 3; ++skill) {
    platform::GameObject* shot = shots[skill]->get();
    ASSERT_TRUE(shot) << skill;
    ASSERT_NE(shot->GetComponent<GunShot>(), nullptr) << skill;
    EXPECT_EQ(shot->GetComponent<GunShot>()->curr_skill, skill);
    EXPECT_NE(shot->GetComponent<GunShotEnd>(), nullptr) << skill;
    EXPECT_FALSE(shot->activeSelf()) << "templates wait switched off";
  }
  // A missing punch object ends as a null glove and is caught by the assertion on the next line.
  auto* glove = cat.punch ? cat.punch->GetComponent<Punching>() : nullptr;
  ASSERT_TRUE(glove);
  EXPECT_EQ(glove->granny.get(), Granny::instance.get());
  EXPECT_TRUE(glove->BoxStretch && glove->PunchParticles && glove->dustParticles);

  // Each effect sits on Mom, and each of her skill states moves her.
  for (auto effect : {&GameManager::fireEffect, &GameManager::BeeParticles, &GameManager::BeeSounds,
                       &GameManager::electricEffect}) {
    platform::GameObject* o = (s.gm()->*effect).get();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->parent(), &Granny::instance->gameObject()) << o->name();
    EXPECT_FALSE(o->activeSelf()) << o->name();
  }
  const auto& c = *Granny::instance->animator->controller;
  for (const char* state : {"FireAttack", "BeesAttack", "ElectricShok", "HitPunch"}) {
    // Has to be fatal: a negative index cast to size_t would become a huge one and read outside
    // `states`.
    ASSERT_GE(c.FindState(state), 0) << state;
    EXPECT_TRUE(c.states[static_cast<size_t>(c.FindState(state))].clip) << state;
  }
  ExpectQuiet(s.log);
}

// The parameter is the environment number, which each test passes to Returning() as `env`.
class LevelResources : public ::testing::TestWithParam<int> {};

TEST_P(LevelResources, GemQuestsFindEnoughGemsWhereTheCatCanReachThem) {
  const int env = GetParam();
  GameplayScene s(Returning(2, env));
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(s.gm()->LevelObject()) << "quest 2 loads the gems";
  std::vector<platform::GameObject*> gems = s.world->FindObjectsWithTag("Gem");
  // The run is in quest 2, yet the count is held to the largest demand, so the same gems also
  // serve quest 7.
  EXPECT_GE(gems.size(), 8u) << "quest 7 needs eight";
  for (auto* gem : gems) {
    SCOPED_TRACE(gem->Path());
    auto colliders = gem->GetComponents<platform::Collider>();
    ASSERT_FALSE(colliders.empty());
    EXPECT_TRUE(colliders[0]->isTrigger) << "the cat walks into a gem";
    // This looks at x and z only, so the gem's height needs its own check.
    EXPECT_TRUE(CatFits(*s.world, gem->transform().position()));
    EXPECT_LT(gem->transform().position().y, 0.5f) << "within the reach of the cat's trigger";
  }
  ExpectQuiet(s.log);
}

TEST_P(LevelResources, KeyQuestsFindAKeyAndAChestWithItsAnimatorOnItsFirstChild) {
  const int env = GetParam();
  GameplayScene s(Returning(4, env));
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  auto keys = s.world->FindObjectsWithTag("Key");
  auto chests = s.world->FindObjectsWithTag("ChestBox");
  // Exactly one of each, since the checks below look at the first entry only.
  ASSERT_EQ(keys.size(), 1u);
  ASSERT_EQ(chests.size(), 1u);
  // at(0) throws on an empty list, so a key without a collider fails the test instead of reading
  // past the end.
  EXPECT_TRUE(keys[0]->GetComponents<platform::Collider>().at(0)->isTrigger);
  EXPECT_TRUE(CatFits(*s.world, keys[0]->transform().position()));
  platform::GameObject* chest = chests[0];
  EXPECT_FALSE(chest->GetComponents<platform::Collider>().empty());
  ASSERT_GT(chest->ChildCount(), 0u);
  // The animator must sit on the first child itself; one on the chest's root or deeper down would
  // not be found here.
  auto* lid = chest->FirstChild()->GetComponent<platform::Animator>();
  ASSERT_TRUE(lid && lid->controller);
  const auto* open = lid->controller->FindParameter("openChest");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->type, platform::AnimatorParameterType::Trigger);
  ExpectQuiet(s.log);
}

TEST_P(LevelResources, EachEnvironmentHidesThingsInItsOwnPlaces) {
  const int env = GetParam();
  // Pairs each environment with the next one, wrapping round: 0 with 1, 1 with 2, 2 with 0. Over
  // the three parameters each pair is compared once.
  const int other = (env + 1) % 3;
  // Plays a whole run of quest 7 and returns copies of the gem positions. The world ends with the
  // call, so the positions must not be references, and the two runs never exist side by side.
  auto gemPlaces = [](int e) {
    GameplayScene s(Returning(7, e));
    s.Seconds(0.1f);
    std::vector<platform::Vec3> at;
    for (auto* gem : s.world->FindObjectsWithTag("Gem")) at.push_back(gem->transform().position());
    return at;
  };
  auto mine = gemPlaces(env), theirs = gemPlaces(other);
  ASSERT_FALSE(mine.empty());
  // Vectors compare entry by entry, so a different count or a single moved gem makes the
  // environments differ.
  EXPECT_NE(mine, theirs);
}

// Runs each test of LevelResources once per environment. The wrap in
// EachEnvironmentHidesThingsInItsOwnPlaces relies on there being three, so a further environment
// has to be added in both places.
INSTANTIATE_TEST_SUITE_P(Environments, LevelResources, ::testing::Values(0, 1, 2));

}  // namespace
