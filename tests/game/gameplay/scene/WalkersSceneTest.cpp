// The office, the walkers, the street's traffic and its cats in the shipping gameplay scene, loaded
// as a run loads it: where each environment's things lie, that everyone walks on the mesh without
// a warning, and that the street fills in its order.
#include "gameplay/scene/GameplaySceneRun.h"
#include "game/gameplay/characters/Baby.h"
#include "game/gameplay/characters/CatAnim.h"
#include "game/gameplay/characters/CharacterMOve.h"
#include "game/gameplay/characters/Random_Runner_General.h"
#include "game/gameplay/characters/TrafficManager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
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

#include <algorithm>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using scenetest::GameplayRun;
using scenetest::Returning;

// Bounds on the floor plan only; height is ignored. The office needs x below 12 and the street x
// above 12, so no point is in both, and one at exactly x = 12 is in neither.
bool InOffice(platform::Vec3 p) { return p.x > -12 && p.x < 12 && p.z > 8 && p.z < 28; }
bool InStreet(platform::Vec3 p) { return p.x > 12 && p.x < 48 && p.z > -16 && p.z < 16; }

TEST(ShippingOffice, TheCatAndMomWalkFromTheLivingRoomThroughThePlayroomDoorwayIntoTheOffice) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  auto& nav = platform::NavMeshWorld::Of(*s.world);
  // Goals near opposite corners of the office, so the floor has to be connected right across the
  // room and not just behind the doorway.
  for (platform::Vec3 to : {platform::Vec3(-9, 0, 26), platform::Vec3(9, 0, 12)}) {
    auto path = nav.FindPath({-6, 0, -4}, to);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(platform::Distance(path.back(), to), 0.3f) << to.x << ", " << to.z;
    EXPECT_TRUE(scenetest::LastCrossingBetween(path, 2, 8, 2.4f, 4.2f)) << to.x << ", " << to.z;
  }
  // Closed as the home is: looking up from its floor meets its ceiling.
  auto& physics = platform::PhysicsWorld::Of(*s.world);
  s.Seconds(0.05f);
  // Three points along the office's diagonal, each a little above the floor. The ray is 100 long,
  // so it would also find something far overhead; the height limit below is what makes the hit a
  // ceiling.
  for (platform::Vec3 from : {platform::Vec3(-10, 0.44f, 10), platform::Vec3(0, 0.44f, 18), platform::Vec3(10, 0.44f, 26)}) {
    platform::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(from, {0, 1, 0}, 100, platform::PhysicsWorld::kAllLayers, hit));
    EXPECT_LT(hit.point.y, 3.2f);
  }
}

// Each environment's gems, key and chest lie in its own area: the home, the office, the street.
TEST(ShippingOffice, EachEnvironmentsThingsLieInItsOwnArea) {
  // Pairs an environment's number with the test for its area; another environment needs its own
  // predicate here.
  struct Case {
    int env;
    bool (*inside)(platform::Vec3);
  };
  const Case cases[] = {{1, InOffice}, {2, InStreet}};
  for (const Case& c : cases) {
    for (int quest : {2, 4, 7}) {
      SCOPED_TRACE("Env " + std::to_string(c.env) + ", quest " + std::to_string(quest));
      // A fresh run for each of the six pairs of environment and quest, so nothing collected or
      // moved in one can affect the next.
      GameplayRun s(Returning(quest, c.env));
      ASSERT_TRUE(s.ok);
      s.Seconds(0.1f);
      auto things = s.world->FindObjectsWithTag("Gem");
      for (const char* tag : {"Key", "ChestBox"})
        for (auto* o : s.world->FindObjectsWithTag(tag)) things.push_back(o);
      // Guards the loop below, which would pass without checking anything if no tagged object were
      // found.
      ASSERT_FALSE(things.empty());
      auto& nav = platform::NavMeshWorld::Of(*s.world);
      for (auto* o : things) {
        const platform::Vec3 at = o->transform().position();
        EXPECT_TRUE(c.inside(at)) << o->Path() << " at " << at.x << ", " << at.z;
        // The goal is the floor under the thing, at height 0, so something lying on furniture is
        // judged by whether the player can get to it from below.
        auto path = nav.FindPath(PlayerDetection::instance->transform().position(), {at.x, 0, at.z});
        ASSERT_FALSE(path.empty()) << o->Path();
        // The path's own height is put into the target, which leaves only the horizontal distance.
        // A path ending at (3, 0.1, 4) for a key at (3.6, 1.2, 4) is 0.6 away and passes, though
        // the straight distance is about 1.25.
        EXPECT_LT(platform::Distance(path.back(), {at.x, path.back().y, at.z}), 0.8f) << o->Path();
      }
    }
  }
}

TEST(ShippingWalkers, EveryWalkerStandsOnTheMeshAndWalksForAMinuteWithoutAWarning) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  s.Seconds(0.1f);
  ASSERT_TRUE(Baby::instance);
  // The order of filling matters: the baby, then each CharacterMOve, then each
  // Random_Runner_General. `start` and `farthest` use the same indices, and the area checks below
  // expect the first three in the office and the last three in the street.
  std::vector<platform::GameObject*> walkers{&Baby::instance->gameObject()};
  for (auto* c : s.world->FindObjectsOfType<CharacterMOve>()) walkers.push_back(&c->gameObject());
  for (auto* r : s.world->FindObjectsOfType<Random_Runner_General>()) walkers.push_back(&r->gameObject());
  // Has to stop the test on a mismatch, since `start[5]` is read further down.
  ASSERT_EQ(walkers.size(), 6u);
  std::vector<platform::Vec3> start;
  for (auto* w : walkers) {
    SCOPED_TRACE(w->Path());
    auto* agent = w->GetComponent<platform::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_TRUE(agent->hasPath()) << "its first leg is under way";
    EXPECT_FALSE(w->GetComponents<platform::Collider>().empty());
    ASSERT_TRUE(w->GetComponent<platform::Animator>());
    start.push_back(w->transform().position());
  }
  EXPECT_TRUE(InOffice(start[0]) && InOffice(start[1]) && InOffice(start[2]));
  EXPECT_TRUE(InStreet(start[3]) && InStreet(start[4]) && InStreet(start[5]));
  // Legs are random and may lead back near the start: what counts is how far each got.
  std::vector<float> farthest(walkers.size(), 0.0f);
  for (int second = 0; second < 60; ++second) {
    s.Seconds(1);
    // Keeps the largest distance seen at any whole second. A walker 0.8 away at second 20 and back
    // within 0.1 at second 60 still counts as having walked 0.8.
    for (size_t i = 0; i < walkers.size(); ++i)
      farthest[i] = std::max(farthest[i], platform::Distance(walkers[i]->transform().position(), start[i]));
  }
  for (size_t i = 0; i < walkers.size(); ++i) EXPECT_GT(farthest[i], 0.5f) << walkers[i]->Path();
  for (auto& text : s.Problems()) ADD_FAILURE() << "logged: " << text;
}

TEST(ShippingTraffic, CarsComeOneAfterAnotherInBothLanesAndTheCatsWaitForTheCat) {
  GameplayRun s(Returning());
  ASSERT_TRUE(s.ok);
  auto* traffic = s.world->FindObjectOfType<TrafficManager>();
  ASSERT_TRUE(traffic);
  ASSERT_FALSE(traffic->TrafficLine1.empty());
  // The lanes are counted against the same step below, so they must be equally long.
  ASSERT_EQ(traffic->TrafficLine2.size(), traffic->TrafficLine1.size());
  ASSERT_FALSE(traffic->Cat.empty());
  for (auto& lane : {&traffic->TrafficLine1, &traffic->TrafficLine2})
    for (auto& car : *lane) {
      ASSERT_TRUE(car);
      // Read before any time has passed, so these are the places the scene gives the cars,
      // including those not yet shown.
      EXPECT_TRUE(car->transform().position().z > -6 && car->transform().position().z < 16);
    }
  auto shown = [](const std::vector<platform::Ref<platform::GameObject>>& list) {
    size_t n = 0;
    for (auto& o : list) n += o->activeSelf() ? 1 : 0;
    return n;
  };
  // The small offset puts every later count just after a car is due and not right on the moment.
  // If `time` were 3, the counts would fall at 0.05, 3.05 and 6.05 seconds.
  s.Seconds(0.05f);
  EXPECT_EQ(shown(traffic->TrafficLine1), 1u);
  EXPECT_EQ(shown(traffic->TrafficLine2), 1u);
  for (size_t step = 2; step <= traffic->TrafficLine1.size(); ++step) {
    s.Seconds(traffic->time);
    // The count must equal the step, so cars already sent out have to stay active while the next
    // ones come.
    EXPECT_EQ(shown(traffic->TrafficLine1), step);
    EXPECT_EQ(shown(traffic->TrafficLine2), step);
  }
  const platform::Vec3 first = traffic->TrafficLine1[0]->transform().position();
  s.Seconds(1);
  EXPECT_GT(platform::Distance(traffic->TrafficLine1[0]->transform().position(), first), 1.0f) << "it drives";
  EXPECT_EQ(shown(traffic->Cat), 0u) << "the cats wait for the cat";

  // The cat comes through the kitchen's street door: a cat every 2 s, each in its pose.
  PlayerDetection::instance->transform().SetPosition({13.2f, 0.32f, -2.2f});
  s.Seconds(0.2f);
  EXPECT_EQ(shown(traffic->Cat), 1u);
  // More than enough time: the first cat is already out, so three cats need two more waits, 4 s,
  // and get 6 s.
  s.Seconds(2.0f * static_cast<float>(traffic->Cat.size()));
  EXPECT_EQ(shown(traffic->Cat), traffic->Cat.size());
  for (auto& cat : traffic->Cat) {
    auto* pose = cat->GetComponent<CatAnim>();
    ASSERT_TRUE(pose && pose->anim);
    // The expected state is built from each cat's own `state`, so cats with different poses are
    // each held to their own.
    EXPECT_TRUE(pose->anim->IsInState("Cat_" + pose->state)) << cat->Path();
  }
}

}  // namespace
