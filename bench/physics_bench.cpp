// One frame of a busy level: 200 rigid bodies bouncing on a floor, 20 triggers they pass through,
// 10 agents walking round walls, one ray cast. Measured through the platform, and as the bare
// backends stepping the same world, so the platform's own cost shows (target: at most 25% more).

#include "bench/BareLibraries.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshNative.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// Both runs advance by this same step each frame, so a timed iteration covers the same simulated
// time in either.
constexpr float kStep = 0.02f;
constexpr int kBodies = 200;
constexpr int kTriggers = 20;
constexpr int kAgents = 10;
// 50 frames of 0.02 s is one kick per simulated second.
constexpr int kKickEvery = 50;  // frames; keeps the bodies awake and bouncing
constexpr int kWarmUp = 100;
const Vec3 kKick{0, 4, 0};
const Vec3 kRayFrom{0, 10, -30}, kRayDirection{0, -0.3f, 1};

// The level, shared by both runs.
struct Box {
  Vec3 at, size;
};
// A box holds its centre and full size: centred at -0.5 and 1 thick, the floor has its top at y =
// 0, where the 2 m high walls centred at y = 1 stand.
const Box kFloor{{0, -0.5f, 0}, {60, 1, 60}};
const std::vector<Box> kWalls = {{{-8, 1, -10}, {1, 2, 14}}, {{8, 1, 10}, {1, 2, 14}}, {{0, 1, 0}, {6, 2, 1}}};

// A grid of 20 columns 2 m apart and 10 rows 4 m apart, with seven starting heights. Body 23 is in
// column 3, row 1, at height step 2: (-13, 2.2, -15).
Vec3 BodyAt(int i) {
  return {-19 + static_cast<float>(i % 20) * 2.0f, 1 + static_cast<float>(i % 7) * 0.6f,
          -19 + static_cast<float>(i / 20) * 4.0f};
}
bool BodyIsBox(int i) { return i % 2 == 0; }
constexpr float kBoxSize = 0.5f, kSphereRadius = 0.3f;
// Four rows of five; zone 7 is in column 2, row 1, at (0, 0.5, -5).
Vec3 TriggerAt(int i) { return {-16 + static_cast<float>(i % 5) * 8.0f, 0.5f, -15 + static_cast<float>(i / 5) * 10.0f}; }
const Vec3 kTriggerSize{2, 1, 2};
// Ten parallel lanes along x, from z = -20 to 19.6. The two long walls cut across six of them (z =
// -15.6, -11.2, -6.8, 6.4, 10.8 and 15.2), so those agents have to go round.
Vec3 AgentStart(int i) { return {-25, 0, -20 + static_cast<float>(i) * 4.4f}; }
Vec3 AgentEnd(int i) { return {25, 0, -20 + static_cast<float>(i) * 4.4f}; }

// Gives each zone a listener, so the platform run also pays for delivering enter events; the bare
// run has no counterpart.
class TriggerCounter : public Component {
 public:
  int entered = 0;
  void OnTriggerEnter(const Contact&) override { ++entered; }
};

GameObject* AddBox(World& world, const char* name, Box box) {
  GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(box.at);
  o->AddComponent<BoxCollider>()->size = box.size;
  return o;
}

// A level with its navigation mesh built; the platform run uses all of it, the bare run its mesh.
struct PlatformLevel {
  World world;
  std::vector<Rigidbody*> bodies;
  std::vector<NavMeshAgent*> agents;
  // Parallel to `agents`: true while agent i heads for AgentEnd(i), false on the way back.
  std::vector<bool> outbound;

  explicit PlatformLevel(bool withMovers) {
    AddBox(world, "Floor", kFloor)->AddComponent<NavMeshSource>();
    for (const Box& w : kWalls) AddBox(world, "Wall", w)->AddComponent<NavMeshSource>()->walkable = false;
    // Comes after the floor and walls have registered as sources, and before any zone, body or
    // agent exists.
    NavMeshWorld::Of(world).Build();
    if (!withMovers) return;
    for (int i = 0; i < kTriggers; ++i) {
      GameObject* t = AddBox(world, "Zone", {TriggerAt(i), kTriggerSize});
      t->GetComponent<BoxCollider>()->isTrigger = true;
      t->AddComponent<TriggerCounter>();
    }
    for (int i = 0; i < kBodies; ++i) {
      GameObject* o = world.CreateObject("Body");
      o->transform().SetPosition(BodyAt(i));
      if (BodyIsBox(i))
        o->AddComponent<BoxCollider>()->size = Vec3(kBoxSize);
      else
        o->AddComponent<SphereCollider>()->radius = kSphereRadius;
      bodies.push_back(o->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < kAgents; ++i) {
      GameObject* o = world.CreateObject("Agent");
      o->transform().SetPosition(AgentStart(i));
      agents.push_back(o->AddComponent<NavMeshAgent>());
      agents.back()->SetDestination(AgentEnd(i));
      outbound.push_back(true);
    }
  }

  // The kick comes before the step so that this step integrates it; frame 0 kicks too.
  void Frame(int frame) {
    if (frame % kKickEvery == 0)
      for (auto* rb : bodies) rb->AddForce(kKick, ForceMode::VelocityChange);
    world.Step(kStep);
    RaycastHit hit;
    benchmark::DoNotOptimize(PhysicsWorld::Of(world).Raycast(kRayFrom, kRayDirection, 100, PhysicsWorld::kAllLayers, hit));
    for (int i = 0; i < kAgents; ++i) {
      Vec3 goal = outbound[i] ? AgentEnd(i) : AgentStart(i);
      // An agent within half a metre counts as arrived. The flag flips first, so the next line
      // picks the opposite end.
      if (Distance(agents[i]->transform().position(), goal) < 0.5f) {
        outbound[i] = !outbound[i];
        agents[i]->SetDestination(outbound[i] ? AgentEnd(i) : AgentStart(i));
      }
    }
  }
};

// The same level straight on Bullet and DetourCrowd, set as the platform sets its bodies.
struct BareLevel : BareDynamics {
  // The crowd and query run on this level's mesh, so it has to outlive them: the destructor body
  // frees both before members are destroyed.
  PlatformLevel meshSource{false};
  // Bullet bodies keep raw shape pointers. Members are destroyed in reverse order, so `objects`,
  // declared after `shapes`, goes first.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> objects;
  std::vector<btRigidBody*> bodies;
  dtCrowd* crowd = dtAllocCrowd();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  std::vector<int> agents;
  std::vector<bool> outbound;

  // Mass 0 makes a static body, which needs no inertia. The returned pointer is borrowed;
  // `objects` owns the body.
  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, Vec3 at, float mass, int extraFlags) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(Bt(at));
    info.m_friction = 0.6f;
    // Bullet scales spin by (1 - damping)^dt, so this value gives exp(-0.05 dt), about 0.999 per
    // 0.02 s step.
    if (mass > 0) info.m_angularDamping = 1 - std::exp(-0.05f);
    auto body = std::make_unique<btRigidBody>(info);
    // OR-ing keeps the static flag Bullet has already set for mass 0.
    body->setCollisionFlags(body->getCollisionFlags() | extraFlags);
    dynamics.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(body));
    return objects.back().get();
  }

  static std::unique_ptr<btCollisionShape> BoxShape(Vec3 size) {
    Vec3 half = size * 0.5f;
    auto s = std::make_unique<btBoxShape>(Bt(half));
    // The margin is at most half the smallest half-extent, so thin boxes get less. A 0.5 m body
    // has half-extent 0.25, giving 0.125, so 0.04 stands.
    s->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return s;
  }

  BareLevel() {
    dynamics.setGravity({0, -9.81f, 0});
    Add(BoxShape(kFloor.size), kFloor.at, 0, 0);
    for (const Box& w : kWalls) Add(BoxShape(w.size), w.at, 0, 0);
    for (int i = 0; i < kTriggers; ++i)
      Add(BoxShape(kTriggerSize), TriggerAt(i), 0, btCollisionObject::CF_NO_CONTACT_RESPONSE);
    for (int i = 0; i < kBodies; ++i) {
      std::unique_ptr<btCollisionShape> s;
      if (BodyIsBox(i))
        s = BoxShape(Vec3(kBoxSize));
      else
        s = std::make_unique<btSphereShape>(kSphereRadius);
      bodies.push_back(Add(std::move(s), BodyAt(i), 1, 0));
    }
    dtNavMesh* mesh = NavMeshNative::Mesh(NavMeshWorld::Of(meshSource.world));
    query->init(mesh, 2048);
    crowd->init(64, 2, mesh);
    filter.setIncludeFlags(1);
    for (int i = 0; i < kAgents; ++i) {
      const dtCrowdAgentParams p = BareAgentParams(0.5f, 2, 8, 3.5f);
      Vec3 start = AgentStart(i);
      // The index must be stored before Target(i, ...) runs, since that looks it up in `agents`.
      agents.push_back(crowd->addAgent(&start.x, &p));
      outbound.push_back(true);
      Target(i, AgentEnd(i));
    }
  }

  ~BareLevel() {
    // `dynamics` belongs to the base and outlives `objects`, so bodies must leave the world before
    // they are destroyed.
    for (auto& o : objects) dynamics.removeRigidBody(o.get());
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }

  // A crowd target needs a polygon and a point on it, so the goal is snapped to the mesh,
  // searching 2 m sideways and 4 m up or down. If none is found, `ref` stays 0 and Detour refuses
  // the request, leaving the old target.
  void Target(int i, Vec3 goal) {
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&goal.x, extents, &filter, &ref, nearest);
    crowd->requestMoveTarget(agents[i], ref, nearest);
  }

  void Frame(int frame) {
    if (frame % kKickEvery == 0)
      for (auto* b : bodies) {
        b->setLinearVelocity(b->getLinearVelocity() + Bt(kKick));
        // Setting a velocity does not wake a sleeping Bullet body.
        b->activate(true);
      }
    // With 0 substeps Bullet takes one step of exactly the time given, with no accumulation or
    // interpolation.
    dynamics.stepSimulation(kStep, 0, kStep);
    // Bullet wants end points rather than direction and length, so the direction is normalised to
    // make the ray 100 m long.
    const btVector3 from = Bt(kRayFrom), to = Bt(kRayFrom + Normalized(kRayDirection) * 100.0f);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    dynamics.rayTest(from, to, ray);
    benchmark::DoNotOptimize(ray.hasHit());
    crowd->update(kStep, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      Vec3 goal = outbound[i] ? AgentEnd(i) : AgentStart(i);
      const float* p = crowd->getAgent(agents[i])->npos;
      if (Distance(Vec3(p[0], p[1], p[2]), goal) < 0.5f) {
        outbound[i] = !outbound[i];
        Target(i, outbound[i] ? AgentEnd(i) : AgentStart(i));
      }
    }
  }
};

template <class Level>
void RunFrames(benchmark::State& state) {
  auto level = std::make_unique<Level>();
  int frame = 0;
  // Warm-up is untimed, and `frame` carries on from 100, so the kick rhythm continues into the
  // timed loop.
  for (; frame < kWarmUp; ++frame) level->Frame(frame);
  for (auto _ : state) level->Frame(frame++);
  state.SetItemsProcessed(state.iterations());
}

// RunFrames default-constructs its level, so this supplies the constructor argument.
struct PlatformRun : PlatformLevel {
  PlatformRun() : PlatformLevel(true) {}
};

void BM_FramePlatform(benchmark::State& state) { RunFrames<PlatformRun>(state); }
void BM_FrameBareBackends(benchmark::State& state) { RunFrames<BareLevel>(state); }

BENCHMARK(BM_FramePlatform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBareBackends)->Unit(benchmark::kMicrosecond);

}  // namespace
