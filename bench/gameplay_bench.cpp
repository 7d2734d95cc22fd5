// One frame of the shipping gameplay scene while Mom chases the cat, and one while a skill shot
// flies at her and a skill effect holds her: every component's frame callbacks, the physics step,
// the navigation crowd and the cat's aiming ray. The world is built as a run builds it, with every
// layer's systems. Target: under 0.5 ms a frame in release.
// Beside it, the same world straight on Bullet and DetourCrowd, stepped as the game's frame asks,
// and the ratio of the two (target: at most 1.5).
#include "bench/BareLibraries.h"
#include "game/gameplay/characters/Baby.h"
#include "game/gameplay/characters/CharacterMOve.h"
#include "game/gameplay/characters/EnemyAI.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/characters/MouseMachine.h"
#include "game/gameplay/characters/Random_Runner_General.h"
#include "game/gameplay/characters/TrafficManager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/GunShot.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "host/Run.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshNative.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kGameplayBuildIndex = 2;

// The shipping gameplay scene half a second into the first quest, past the tutorial and the intro;
// null when it does not load.
std::unique_ptr<platform::World> LoadGameplay() {
  host::RunConfig config;
  config.assetsDir = host::DefaultAssetsDir();
  config.seed = 7;
  auto built = host::BuildWorld(config);
  if (!built) {
    std::fprintf(stderr, "%s\n", built.message().c_str());
    return nullptr;
  }
  std::unique_ptr<platform::World> world = std::move(built.value());
  auto& prefs = *world->Get<platform::Preferences>();
  for (const char* key : {"FirstOpen", "GameTut", "StartCut"}) prefs.SetInt(key, 1);
  prefs.SetInt("Quest", 0);
  auto loaded = platform::SceneManager::Of(*world).LoadSceneNow(kGameplayBuildIndex);
  if (!loaded.ok()) {
    std::fprintf(stderr, "%s\n", loaded.message().c_str());
    return nullptr;
  }
  for (float t = 0; t < 0.5f; t += kFrame) world->Step(kFrame);
  return world;
}

struct ChaseWorld {
  std::unique_ptr<platform::World> world;
  platform::Vec3 momStart{0};
  bool ok = false;

  ChaseWorld() {
    world = LoadGameplay();
    if (!world) return;
    Granny* mom = Granny::instance.get();
    if (!mom || !PlayerDetection::instance || !GameManager::instance) return;
    momStart = mom->transform().position();
    // A thrown item's hit, as far as Mom goes: angry, then the chase a second later.
    mom->GrannyMoveStart();
    mom->GrannyFollow(false);
    Step(1.2f);
    ok = mom->FollowPlayer;
  }

  void Step(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Step(kFrame);
  }

  // Keeps the chase going: the countdown never runs out and Mom never quite reaches the cat.
  bool NeedsReset() const {
    const Granny& mom = *Granny::instance;
    return platform::Distance(mom.transform().position(), PlayerDetection::instance->transform().position()) < 3;
  }
  void Reset() {
    Granny::instance->transform().SetPosition(momStart);
  }
  // Puts Mom back off the clock when she nears the cat.
  void ResetIfNear(benchmark::State& state) {
    if (!NeedsReset()) return;
    state.PauseTiming();
    Reset();
    state.ResumeTiming();
  }
  // One timed frame of the chase that never ends.
  void ChaseFrame(benchmark::State& state) {
    GameManager::instance->SurvivalTime = 20;
    world->Step(kFrame);
    ResetIfNear(state);
  }
};

void BM_GameplayFrameWhileMomChases(benchmark::State& state) {
  platform::LogCapture quiet;  // the sounds' and vibrations' lines stay out of the output
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  for (auto _ : state) {
    w.ChaseFrame(state);
  }
  if (!Granny::instance->FollowPlayer || !Granny::instance->Isplaying) state.SkipWithError("the chase ended");
}
BENCHMARK(BM_GameplayFrameWhileMomChases)->Unit(benchmark::kMicrosecond);

// The street fighter running at the cat while the mouse house's game runs: its three mice wander
// the playroom on their agents, and Mom chases as ever.
void BM_GameplayFrameWithTheFighterAndTheMice(benchmark::State& state) {
  platform::LogCapture quiet;
  ChaseWorld w;
  auto* fighter = w.ok ? w.world->FindObjectOfType<EnemyAI>() : nullptr;
  auto* house = w.ok ? w.world->FindObjectOfType<MouseMachine>() : nullptr;
  if (!fighter || !house) {
    state.SkipWithError("the gameplay scene did not load into a chase with the fighter and the mouse house");
    return;
  }
  PlayerDetection& cat = *PlayerDetection::instance;
  cat.transform().SetPosition({24.0f, 0.32f, -9.0f});
  house->PlayGame();
  house->StartGame();
  w.Step(1.0f);
  for (auto _ : state) {
    house->Playtime = 45;
    w.ChaseFrame(state);
  }
  if (!house->isPlaying || !fighter->gameObject().activeSelf()) state.SkipWithError("the mouse game or the fighter stopped");
}
BENCHMARK(BM_GameplayFrameWithTheFighterAndTheMice)->Unit(benchmark::kMicrosecond);

// A shot always on its way to Mom from high above her, and the electric effect always on her.
// Each reset lets Mom chase for a moment; she is put back before she reaches the cat.
struct ShotWorld {
  std::unique_ptr<platform::World> world;
  platform::Ref<platform::GameObject> shot;
  platform::Vec3 momStart{0};
  bool ok = false;

  ShotWorld() {
    world = LoadGameplay();
    if (!world || !Granny::instance || !PlayerDetection::instance || !GameManager::instance) return;
    momStart = Granny::instance->transform().position();
    Granny::instance->GrannyMoveStart();
    Rearm();
    ok = shot && EffectOn();
  }

  bool EffectOn() const {
    const auto& effect = GameManager::instance->electricEffect;
    return effect && effect->activeSelf();
  }
  bool InFlight() const { return shot && shot->GetComponent<GunShot>()->attack; }
  bool MomNearTheCat() const {
    const platform::Vec3 mom = Granny::instance->transform().position();
    return platform::Distance(mom, PlayerDetection::instance->transform().position()) < 3;
  }

  void Rearm() {
    if (!InFlight()) {
      PlayerDetection& cat = *PlayerDetection::instance;
      cat.GrantReward(0);
      cat.FireGun();
      shot = cat.fireball;
      if (shot) shot->transform().SetPosition(Granny::instance->transform().position() + platform::Vec3(0, 20, 0));
    }
    if (!EffectOn()) GameManager::instance->GrantReward(2);
    if (MomNearTheCat()) Granny::instance->transform().SetPosition(momStart);
  }
};

void BM_GameplayFrameWithAShotInFlightAndAnEffectOnMom(benchmark::State& state) {
  platform::LogCapture quiet;
  ShotWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load with a shot and an effect");
    return;
  }
  int64_t landed = 0;
  for (auto _ : state) {
    w.world->Step(kFrame);
    if (!w.InFlight() || !w.EffectOn() || w.MomNearTheCat()) {
      state.PauseTiming();
      landed += w.InFlight() ? 0 : 1;
      w.Rearm();
      state.ResumeTiming();
    }
  }
  state.counters["shotsLanded"] = static_cast<double>(landed);
  if (!Granny::instance->Isplaying) state.SkipWithError("Mom caught the cat");
}
BENCHMARK(BM_GameplayFrameWithAShotInFlightAndAnEffectOnMom)->Unit(benchmark::kMicrosecond);

// The street's props at work while Mom chases: the cat in the bat zone swings at the car twice a
// second (the zone's stays, the car's and the door's triggers, the swing's clip), with the
// balloons, the blinking eyes, the snap-back chairs and the music running as they always do.
void BM_GameplayFrameWithTheBatAtTheCar(benchmark::State& state) {
  platform::LogCapture quiet;
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  PlayerDetection& cat = *PlayerDetection::instance;
  cat.transform().SetPosition({33.4f, 0.32f, -11.0f});
  cat.transform().SetEulerAngles({0, 90, 0});
  w.Step(0.2f);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) cat.AttackCat();
    w.ChaseFrame(state);
  }
  if (!cat.Baseball || !cat.Baseball->activeSelf()) state.SkipWithError("the cat lost its bat");
}
BENCHMARK(BM_GameplayFrameWithTheBatAtTheCar)->Unit(benchmark::kMicrosecond);

// The level's life at its fullest while Mom chases: the baby, the office workers and the street
// walkers on their legs, both lanes' cars driving and every street cat out in its pose.
void BM_GameplayFrameWithEveryWalkerAndTheStreetFull(benchmark::State& state) {
  platform::LogCapture quiet;
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  auto* traffic = w.world->FindObjectOfType<TrafficManager>();
  if (!traffic) {
    state.SkipWithError("no traffic in the scene");
    return;
  }
  for (size_t i = 0; i < traffic->Cat.size(); ++i) traffic->EnableCats();
  w.Step(traffic->time * static_cast<float>(traffic->TrafficLine1.size()) + 0.5f);
  size_t walkers = w.world->FindObjectsOfType<Baby>().size() + w.world->FindObjectsOfType<CharacterMOve>().size() +
                   w.world->FindObjectsOfType<Random_Runner_General>().size();
  for (auto _ : state) {
    w.ChaseFrame(state);
  }
  state.counters["walkers"] = static_cast<double>(walkers);
  for (auto& lane : {&traffic->TrafficLine1, &traffic->TrafficLine2})
    for (auto& car : *lane)
      if (!car || !car->activeSelf()) state.SkipWithError("a lane was not full");
}
BENCHMARK(BM_GameplayFrameWithEveryWalkerAndTheStreetFull)->Unit(benchmark::kMicrosecond);

// The chase world's bodies and navigation straight on the libraries: each enabled collider as the
// shape it describes at its world placement (static, kinematic or dynamic by its rigid body),
// triggers without contact response, Bullet's default groups, the scene's navigation mesh with
// Mom's agent settings in a crowd of its own, and the level's walkers in it with theirs.
struct BareChase : BareDynamics {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<platform::Vec3>> meshVertices;
  std::vector<std::vector<int>> meshIndices;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* momBody = nullptr;
  std::unique_ptr<btCapsuleShape> catShape;
  dtCrowd* crowd = dtAllocCrowd();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  int mom = -1;
  platform::Vec3 cat{0}, momStart{0}, eye{0}, aim{0, 0, 1};
  float catRadius = 0.3f, catHeight = 1;
  float accumulator = 0;
  int counts[3] = {0, 0, 0};  // static, kinematic, dynamic
  // The walkers' agents and bodies; each walks back and forth between where it stood and its leg's end.
  // One agent per walker, however many colliders its body has.
  struct Walker {
    int index;
    std::vector<btRigidBody*> bodies;
    platform::Vec3 target;
    platform::Vec3 from;
  };
  std::vector<std::pair<const platform::NavMeshAgent*, std::vector<btRigidBody*>>> walkerBodies;
  std::vector<Walker> walkers;
  size_t bodyCount = 0;

  explicit BareChase(ChaseWorld& source) {
    using namespace platform;
    dynamics.setGravity({0, -9.81f, 0});
    World& world = *source.world;
    const GameObject* momObject = &Granny::instance->gameObject();
    world.ForEachObject(
        [&](GameObject& o) {
          for (Collider* c : o.GetComponents<Collider>()) {
            if (!c->enabled()) continue;
            if (auto* mover = dynamic_cast<CharacterMover*>(c)) {
              cat = o.transform().position();
              catRadius = mover->radius;
              catHeight = mover->height;
              continue;  // the cat's body is the queries below, as the mover makes them
            }
            const NavMeshAgent* carrier = o.GetComponentInParent<NavMeshAgent>();
            const bool mine = &o == momObject || carrier == Granny::instance->agent.get();
            Add(o, *c, mine);
            // A walker's body follows its agent as Mom's does.
            if (!mine && carrier && carrier->isActiveAndEnabled() && bodies.size() > bodyCount) {
              auto same = std::find_if(walkerBodies.begin(), walkerBodies.end(), [&](auto& w) { return w.first == carrier; });
              if (same == walkerBodies.end()) same = walkerBodies.insert(walkerBodies.end(), {carrier, {}});
              same->second.push_back(bodies.back().get());
            }
            bodyCount = bodies.size();
          }
        },
        false);
    if (auto* camera = Camera::main(world)) {
      eye = camera->transform().position();
      aim = camera->transform().forward();
    }
    catShape = std::make_unique<btCapsuleShape>(catRadius, std::max(0.0f, catHeight - 2 * catRadius));

    dtNavMesh* mesh = NavMeshNative::Mesh(NavMeshWorld::Of(world));
    query->init(mesh, 2048);
    crowd->init(16, 2, mesh);
    filter.setIncludeFlags(0xffff);
    const NavMeshAgent& agent = *Granny::instance->agent;
    const dtCrowdAgentParams p = BareAgentParams(agent.radius, agent.height, agent.acceleration, agent.speed);
    momStart = source.momStart;
    mom = crowd->addAgent(&momStart.x, &p);
    Chase();
    // The level's walkers, each with its own settings, on the leg it is on.
    for (auto& [agentOf, carried] : walkerBodies) {
      const dtCrowdAgentParams wp = BareAgentParams(agentOf->radius, agentOf->height, agentOf->acceleration, agentOf->speed);
      const Vec3 at = agentOf->transform().position();
      const int index = crowd->addAgent(&at.x, &wp);
      if (index < 0) continue;
      walkers.push_back({index, carried, agentOf->destination(), at});
      MoveTo(walkers.back().index, walkers.back().target);
    }
  }

  void MoveTo(int agent, platform::Vec3 target) {
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&target.x, extents, &filter, &ref, nearest);
    crowd->requestMoveTarget(agent, ref, nearest);
  }

  ~BareChase() {
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }

  std::unique_ptr<btCollisionShape> ShapeOf(const platform::GameObject& o, const platform::Collider& c, platform::Vec3 scale) {
    using namespace platform;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return std::make_unique<btBoxShape>(Bt(box->size * scale * 0.5f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
      return std::make_unique<btSphereShape>(sphere->radius * std::max({scale.x, scale.y, scale.z}));
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float r = capsule->radius * std::max(scale.x, scale.z);
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, capsule->height * scale.y - 2 * r));
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
      if (mesh->indices.size() < 3) return nullptr;
      meshVertices.emplace_back();
      for (Vec3 v : mesh->vertices) meshVertices.back().push_back(v * scale);
      meshIndices.push_back(mesh->indices);
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(meshIndices.back().size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(meshIndices.back().data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(meshVertices.back().size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(meshVertices.back().data());
      part.m_vertexStride = sizeof(Vec3);
      meshes.push_back(std::make_unique<btTriangleIndexVertexArray>());
      meshes.back()->addIndexedMesh(part);
      return std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true);
    }
    (void)o;
    return nullptr;
  }

  void Add(const platform::GameObject& o, const platform::Collider& c, bool isMom) {
    using namespace platform;
    auto shape = ShapeOf(o, c, o.transform().lossyScale());
    if (!shape) return;
    const Rigidbody* rb = o.GetComponentInParent<Rigidbody>();
    const bool dynamic = rb && !rb->isKinematic && !c.isTrigger;
    const float mass = dynamic ? rb->mass : 0;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setRotation(Bt(o.transform().rotation()));
    info.m_startWorldTransform.setOrigin(Bt(o.transform().TransformPoint(c.center)));
    auto body = std::make_unique<btRigidBody>(info);
    if (c.isTrigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Mom's body is moved by her agent: a kinematic body, with or without a rigid body of its own.
    const bool kinematic = !dynamic && (rb || isMom || o.GetComponentInParent<NavMeshAgent>());
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (dynamic && !rb->useGravity) body->setGravity({0, 0, 0});
    dynamics.addRigidBody(body.get());
    if (dynamic && !rb->useGravity) body->setGravity({0, 0, 0});
    ++counts[dynamic ? 2 : kinematic ? 1 : 0];
    if (isMom && !momBody) momBody = body.get();
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }

  void Chase() {
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&cat.x, extents, &filter, &ref, nearest);
    crowd->requestMoveTarget(mom, ref, nearest);
  }

  void Frame(float dt) {
    // Fixed steps as the game takes them.
    for (accumulator += dt; accumulator >= 0.02f; accumulator -= 0.02f) dynamics.stepSimulation(0.02f, 0, 0.02f);
    // The cat's ground query: its capsule swept down by its skin.
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(cat + platform::Vec3(0, catHeight * 0.5f, 0)));
    to.setOrigin(Bt(cat + platform::Vec3(0, catHeight * 0.5f - 0.1f, 0)));
    btCollisionWorld::ClosestConvexResultCallback ground(from.getOrigin(), to.getOrigin());
    dynamics.convexSweepTest(catShape.get(), from, to, ground);
    benchmark::DoNotOptimize(ground.hasHit());
    // The aiming ray.
    const btVector3 rayFrom = Bt(eye), rayTo = Bt(eye + aim * 100.0f);
    btCollisionWorld::ClosestRayResultCallback ray(rayFrom, rayTo);
    dynamics.rayTest(rayFrom, rayTo, ray);
    benchmark::DoNotOptimize(ray.hasHit());
    // Mom's chase, her body following her agent.
    crowd->update(dt, nullptr);
    const float* at = crowd->getAgent(mom)->npos;
    if (momBody) {
      btTransform placed = momBody->getWorldTransform();
      placed.setOrigin(btVector3(at[0], at[1] + 1, at[2]));
      momBody->getMotionState() ? momBody->getMotionState()->setWorldTransform(placed) : momBody->setWorldTransform(placed);
    }
    for (Walker& walker : walkers) {
      const float* p = crowd->getAgent(walker.index)->npos;
      const platform::Vec3 here(p[0], p[1], p[2]);
      for (btRigidBody* body : walker.bodies) {
        btTransform placed = body->getWorldTransform();
        placed.setOrigin(btVector3(p[0], p[1] + 0.5f, p[2]));
        body->setWorldTransform(placed);
      }
      if (platform::Distance(here, walker.target) < 2) {
        std::swap(walker.target, walker.from);
        MoveTo(walker.index, walker.target);
      }
    }
    if (platform::Distance(platform::Vec3(at[0], at[1], at[2]), cat) < 3) {
      crowd->removeAgent(mom);
      const dtCrowdAgentParams p = crowd->getAgent(mom)->params;
      mom = crowd->addAgent(&momStart.x, &p);
      Chase();
    }
  }
};

// How the chase frame grows: the shipping scene with `items` more copies of its first item spread
// over the floor and `agents` more agents walking between points of the navigation mesh.
void BM_ChaseFrameWithMoreItemsAndAgents(benchmark::State& state) {
  platform::LogCapture quiet;
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  platform::World& world = *w.world;
  Item* original = nullptr;
  world.ForEachObject([&](platform::GameObject& o) {
    if (!original) original = o.GetComponent<Item>();
  }, false);
  auto& nav = platform::NavMeshWorld::Of(world);
  auto& random = world.random();
  auto pointNear = [&](platform::Vec3 around) {
    platform::Vec3 out = around;
    nav.SamplePosition(around + platform::Vec3(random.Range(-10.0f, 10.0f), 0, random.Range(-6.0f, 6.0f)), 3, out);
    return out;
  };
  const platform::Vec3 centre = w.momStart;
  {
    platform::World::Construction build(world);
    for (int i = 0; original && i < state.range(0); ++i) {
      platform::GameObject* copy = world.Instantiate(original->gameObject(), nullptr);
      copy->transform().SetPosition(pointNear(centre) + platform::Vec3(0, 1, 0));
    }
  }
  std::vector<platform::NavMeshAgent*> walkers;
  {
    platform::World::Construction build(world);
    for (int i = 0; i < state.range(1); ++i) {
      platform::GameObject* o = world.CreateObject("Walker");
      o->transform().SetPosition(pointNear(centre));
      walkers.push_back(o->AddComponent<platform::NavMeshAgent>());
    }
  }
  w.Step(0.1f);
  for (auto* a : walkers) a->SetDestination(pointNear(centre));
  for (auto _ : state) {
    GameManager::instance->SurvivalTime = 20;
    w.world->Step(kFrame);
    state.PauseTiming();
    if (w.NeedsReset()) w.Reset();
    for (auto* a : walkers)
      if (a->remainingDistance() < 0.5f) a->SetDestination(pointNear(centre));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChaseFrameWithMoreItemsAndAgents)
    ->ArgNames({"items", "agents"})
    ->ArgsProduct({{0, 20, 80}, {0, 5, 20}})
    ->Unit(benchmark::kMicrosecond);

// Agents at work in a crowd: those with a target and those standing, averaged over the frames.
struct CrowdCensus {
  double moving = 0, standing = 0;
  int64_t frames = 0;
  void Count(dtCrowd* crowd) {
    if (!crowd) return;
    ++frames;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
      const dtCrowdAgent* a = crowd->getAgent(i);
      if (!a->active) continue;
      (a->targetState != DT_CROWDAGENT_TARGET_NONE && a->targetState != DT_CROWDAGENT_TARGET_VELOCITY ? moving : standing) += 1;
    }
  }
  void Report(benchmark::State& state, const char* name) const {
    const double n = static_cast<double>(std::max<int64_t>(1, frames));
    state.counters[std::string(name) + "_moving"] = moving / n;
    state.counters[std::string(name) + "_standing"] = standing / n;
  }
};

// Both worlds stepped frame by frame, side by side; "ratio" is the game's time over the bare one's.
void BM_ChaseFrameGameVersusBareLibraries(benchmark::State& state) {
  platform::LogCapture quiet;
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  BareChase bare(w);
  using Clock = std::chrono::steady_clock;
  Clock::duration game{}, lib{};
  CrowdCensus gameCrowd, bareCrowd;
  for (auto _ : state) {
    GameManager::instance->SurvivalTime = 20;
    const auto start = Clock::now();
    w.world->Step(kFrame);
    const auto mid = Clock::now();
    bare.Frame(kFrame);
    lib += Clock::now() - mid;
    game += mid - start;
    w.ResetIfNear(state);
    if (state.iterations() % 64 == 0) {
      state.PauseTiming();
      gameCrowd.Count(platform::NavMeshNative::Crowd(platform::NavMeshWorld::Of(*w.world)));
      bareCrowd.Count(bare.crowd);
      state.ResumeTiming();
    }
  }
  gameCrowd.Report(state, "game_agents");
  bareCrowd.Report(state, "bare_agents");
  const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["game_us"] = std::chrono::duration<double, std::micro>(game).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(lib).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(game).count() / std::max(1e-12, std::chrono::duration<double>(lib).count());
  state.counters["static"] = bare.counts[0];
  state.counters["kinematic"] = bare.counts[1];
  state.counters["dynamic"] = bare.counts[2];
}
BENCHMARK(BM_ChaseFrameGameVersusBareLibraries)->Unit(benchmark::kMicrosecond);

// Ten minutes of game time at the default frame time, stepped by `frame` on a fresh chase; the
// counter is game time over wall time.
template <typename Frame>
void TenMinutes(benchmark::State& state, Frame frame) {
  platform::LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    ChaseWorld w;
    if (!w.ok) {
      state.SkipWithError("the gameplay scene did not load into a chase");
      return;
    }
    auto step = frame(w);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 600 * 60; ++i) step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_real_time"] = 600.0 / wall;
  }
}

// The headless host's frame loop, Mom chasing (target: at least 1,000 times real time).
void BM_HeadlessTenMinutesOfPlay(benchmark::State& state) {
  TenMinutes(state, [](ChaseWorld& w) {
    return [&w] {
      GameManager::instance->SurvivalTime = 20;
      w.world->Step(kFrame);
      if (w.NeedsReset()) w.Reset();
    };
  });
}
BENCHMARK(BM_HeadlessTenMinutesOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

// The same ten minutes for the bare libraries alone: the ceiling of the headless speed for this
// world, whatever the platform and the game add.
void BM_HeadlessTenMinutesOfTheBareLibraries(benchmark::State& state) {
  TenMinutes(state, [](ChaseWorld& w) {
    return [bare = std::make_shared<BareChase>(w)] { bare->Frame(kFrame); };
  });
}
BENCHMARK(BM_HeadlessTenMinutesOfTheBareLibraries)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
