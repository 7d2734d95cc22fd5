// The fighter, the hazards, the dead cat and the two mini-games of the shipping gameplay scene,
// loaded as a run loads it: what their code takes for granted of the scene's data.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/characters/DeathRabbit.h"
#include "game/gameplay/characters/EnemyAI.h"
#include "game/gameplay/characters/HealthDamage.h"
#include "game/gameplay/characters/Mole.h"
#include "game/gameplay/characters/MoleGame.h"
#include "game/gameplay/characters/Mouse.h"
#include "game/gameplay/characters/MouseMachine.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Each test here reads the scene just as the load leaves it, since none of them steps a frame. The
// run is a returning player's at quest 0 in environment 0. Check `ok` before using the helpers: a
// failed load leaves the world only partly set up.
struct LevelRun : scenetest::GameplayRun {
  LevelRun() : GameplayRun(scenetest::Returning()) {}
  // True when the mesh has a point near `p`, judged a second time on the ground plane alone. Both
  // heights are set to 0 before measuring, so a found point 0.3 away along x passes the default
  // 0.5 whatever its height. `found` is read only after the sample succeeds.
  bool OnMesh(platform::Vec3 p, float within = 0.5f) const {
    platform::Vec3 found;
    return platform::NavMeshWorld::Of(*world).SamplePosition(p, within, found) &&
           platform::Distance({found.x, 0, found.z}, {p.x, 0, p.z}) < within;
  }
  // Climbs the parents from `o`. The climb starts at the parent, so an object is not below itself,
  // and a null `o` gives false.
  static bool Below(const platform::GameObject* o, const platform::GameObject* root) {
    for (auto* t = o ? o->transform().parent() : nullptr; t; t = t->parent())
      if (&t->gameObject() == root) return true;
    return false;
  }
};

TEST(ShippingLevelLife, TheFighterStandsOnTheStreetWithItsAgentBarSoundAndPoses) {
  LevelRun s;
  ASSERT_TRUE(s.ok);
  auto* enemy = s.world->FindObjectOfType<EnemyAI>(true);
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->agent && enemy->health && enemy->sound);
  auto* trigger = enemy->GetComponent<platform::Collider>();
  ASSERT_TRUE(trigger && trigger->isTrigger);
  auto* anim = enemy->GetComponent<platform::Animator>();
  ASSERT_TRUE(anim && anim->controller);
  for (const char* b : {"Idle", "Walk", "Punch", "GetHit", "Death"}) EXPECT_NE(anim->controller->FindParameter(b), nullptr) << b;
  // The street is the rectangle x 12 to 48, z -16 to -6, edges excluded. The fighter must also
  // keep more than 8 from (36, 0, -11): at (29, 0, -11) it would be 7 away and fail, at (27, 0,
  // -11) it is 9 away and passes.
  const platform::Vec3 at = enemy->transform().position();
  EXPECT_TRUE(at.x > 12 && at.x < 48 && at.z > -16 && at.z < -6);
  EXPECT_GT(platform::Distance(at, {36, 0, -11}), 8);
  EXPECT_TRUE(s.OnMesh(at));
}

// Thrown items fly through the hazards and the board's zone; the cat does not.
TEST(ShippingLevelLife, TheHazardsAndTheMoleZoneSitOnALayerThatItemsPassThrough) {
  LevelRun s;
  ASSERT_TRUE(s.ok);
  const auto& settings = platform::SceneManager::Of(*s.world).settings();
  const int zone = s.world->layers().NameToLayer("PlayerZone");
  // The layer number is used as an index into the collision settings below, so a negative one has
  // to stop the test here.
  ASSERT_GE(zone, 0);
  for (const char* items : {"Item", "GroundedItem"}) EXPECT_FALSE(settings.LayersCollide(zone, s.world->layers().NameToLayer(items)));
  auto* cat = s.world->FindObjectOfType<PlayerDetection>(true);
  ASSERT_NE(cat, nullptr);
  // The cat's layer is read from the object itself, so moving the cat to another layer is tested
  // too.
  EXPECT_TRUE(settings.LayersCollide(zone, cat->gameObject().layer()));
  auto hazards = s.world->FindObjectsOfType<HealthDamage>(true);
  // The count keeps the loop below from passing on an empty list.
  EXPECT_GE(hazards.size(), 2u);
  for (auto* h : hazards) {
    EXPECT_EQ(h->gameObject().layer(), zone) << h->gameObject().Path();
    auto* c = h->GetComponent<platform::Collider>();
    EXPECT_TRUE(c && c->isTrigger) << h->gameObject().Path();
    EXPECT_TRUE(s.OnMesh(h->transform().position())) << h->gameObject().Path();
  }
  auto* board = s.world->FindObjectOfType<MoleGame>(true);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->gameObject().layer(), zone);
}

TEST(ShippingLevelLife, TheCaughtCatHasOneDeadModelPerSkinUnderItsBody) {
  LevelRun s;
  ASSERT_TRUE(s.ok);
  auto* pd = s.world->FindObjectOfType<PlayerDetection>(true);
  ASSERT_TRUE(pd && pd->CatBody);
  auto* dead = pd->CatBody->GetComponent<DeathRabbit>();
  ASSERT_NE(dead, nullptr);
  // The slot number is part of the contract: slot 0 must hold DeadCat0 and slot 6 DeadCat6, so
  // reordering the list fails even with all seven models present.
  ASSERT_EQ(dead->DiedRabbit.size(), 7u);
  std::set<const platform::GameObject*> distinct;
  for (size_t i = 0; i < dead->DiedRabbit.size(); ++i) {
    ASSERT_TRUE(dead->DiedRabbit[i]);
    EXPECT_EQ(dead->DiedRabbit[i]->name(), "DeadCat" + std::to_string(i));
    EXPECT_TRUE(LevelRun::Below(dead->DiedRabbit[i].get(), pd->CatBody.get()));
    distinct.insert(dead->DiedRabbit[i].get());
  }
  EXPECT_EQ(distinct.size(), 7u);
}

// The board's stop moves its own spot, never the cat; a press finds the moles' solid colliders.
TEST(ShippingLevelLife, TheMoleBoardMovesASpotOfItsOwnAndItsMolesAreSolid) {
  LevelRun s;
  ASSERT_TRUE(s.ok);
  auto* board = s.world->FindObjectOfType<MoleGame>(true);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->Player);
  // The spot has to hang under the board and carry no PlayerDetection, which together rule out the
  // cat.
  EXPECT_TRUE(LevelRun::Below(board->Player.get(), &board->gameObject()));
  EXPECT_EQ(board->Player->GetComponent<PlayerDetection>(), nullptr);
  EXPECT_TRUE(board->PlayBtn && board->TutorialPanel && board->InGame && board->Success && board->ScoreTxt &&
              board->TimerTxt && board->Particles && board->clipPop);
  ASSERT_GE(board->Moles.size(), 2u);
  for (auto& mole : board->Moles) {
    ASSERT_TRUE(mole);
    auto* c = mole->GetComponent<platform::Collider>();
    EXPECT_TRUE(c && !c->isTrigger) << mole->Path();
    auto* m = mole->GetComponent<Mole>();
    // Each mole must point back to this very board, not just to some MoleGame.
    EXPECT_TRUE(m && m->game.get() == board) << mole->Path();
  }
}

TEST(ShippingLevelLife, TheMiceWaitAtHomeWithTheirAgentsOffAndRunOutOntoTheMesh) {
  LevelRun s;
  ASSERT_TRUE(s.ok);
  auto* house = s.world->FindObjectOfType<MouseMachine>(true);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->gameObject().tag(), "MouseMachine");
  ASSERT_TRUE(house->anim && house->anim->controller);
  EXPECT_NE(house->anim->controller->FindParameter("isOpen"), nullptr);
  ASSERT_EQ(house->Mouse.size(), 3u);
  for (auto& m : house->Mouse) {
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->activeInHierarchy()) << m->Path();
    auto* agent = m->GetComponent<platform::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->enabled());
    ASSERT_NE(m->GetComponent<Mouse>(), nullptr);
    // Works out where the mouse stands once out: its local x and y stay and only z becomes kOutZ,
    // so (0.3, 0, -1) turns into (0.3, 0, kOutZ). The parent then takes that point to world space,
    // which is why a mouse without a parent stops the test. The mesh must lie within 0.4, tighter
    // than the default.
    platform::Vec3 out = m->transform().localPosition();
    out.z = Mouse::kOutZ;
    auto* parent = m->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(s.OnMesh(parent->TransformPoint(out), 0.4f)) << m->Path();
  }
}

}  // namespace
