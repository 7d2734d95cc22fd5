// One frame of a busy world (issue 2, "Tests and benchmarks"): 5,000 components doing per-frame
// work, 1,000 pending delayed calls and 1,000 running tweens. Target: under 0.5 ms per frame in the
// release build on one core.
//
// The frame is the whole World::Step: main-thread queue, starts, fixed steps (0.83 per frame at
// 60 fps; none of these components has a fixed update, but the walk happens), per-frame callbacks,
// the delayed-call pass, routines, tweens, late callbacks and the end of the frame. The parts are
// also measured alone, to see where the time goes.

#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

constexpr int kRoots = 500;
constexpr int kChildrenPerRoot = 9;  // 500 * (1 + 9) = 5,000 objects, one spinner each
constexpr int kDelayedCalls = 1000;
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

// Per-frame work as the props do it: spin about the own axis with the scaled frame time, bob, and
// keep a little state.
class Spinner : public Component {
 public:
  float speed = 90;
  float phase = 0;
  float travelled = 0;
  void Update() override {
    float dt = world().deltaTime();
    phase += dt;
    transform().Rotate({0, speed * dt, 0});
    Vec3 p = transform().localPosition();
    travelled += std::abs(p.y) * dt;
  }
};
PLATFORM_REGISTER_COMPONENT(Spinner);

// Keeps one delayed call pending at all times, by name through the type registry: each call
// re-arms itself, as retry and cool-down timers do.
class Ticker : public Component {
 public:
  int ticks = 0;
  float period = 2;
  void Start() override { Invoke("Tick", world().random().Range(0.1f, period)); }
  void Tick() {
    ++ticks;
    Invoke("Tick", period);
  }
  static void Register(TypeBuilder<Ticker>& t) { t.Op<&Ticker::Tick>("Tick"); }
};
PLATFORM_REGISTER_COMPONENT(Ticker);

// A tween that starts its successor when it completes, so kTweens run at every frame.
void Bob(GameObject& o, float duration) {
  float to = o.transform().localPosition().y > 0.5f ? 0.0f : 1.0f;
  TweenLocalPositionAxis(o, 1, to, duration, {.onComplete = [&o, duration] { Bob(o, duration); }});
}

// One late and one fixed update somewhere in the scene (an aiming ray, a mover): their passes
// then have someone to call.
class Aimer : public Component {
 public:
  int lates = 0, fixeds = 0;
  void LateUpdate() override { ++lates; }
  void FixedUpdate() override { ++fixeds; }
};
PLATFORM_REGISTER_COMPONENT(Aimer);

struct Scene {
  bool spinners = true, calls = true, tweens = true, aimer = false;
};

void Build(World& world, Scene what) {
  World::Construction build(world);
  int made = 0;
  for (int r = 0; r < kRoots; ++r) {
    GameObject* root = world.CreateObject("Root" + std::to_string(r));
    std::vector<GameObject*> family{root};
    for (int c = 0; c < kChildrenPerRoot; ++c) family.push_back(world.CreateObject("Child", root));
    for (GameObject* o : family) {
      if (what.spinners) o->AddComponent<Spinner>()->speed = 30.0f + static_cast<float>(made % 90);
      if (what.calls && made < kDelayedCalls) o->AddComponent<Ticker>()->period = 1.0f + (made % 7) * 0.25f;
      if (what.tweens && made < kTweens) Bob(*o, 0.5f + (made % 11) * 0.2f);
      ++made;
    }
  }
  if (what.aimer) world.CreateObject("Player")->AddComponent<Aimer>();
}

void Frames(benchmark::State& state, Scene what) {
  World world(WorldOptions{.seed = 7});
  Build(world, what);
  for (int i = 0; i < 120; ++i) world.Step(kFrame);  // starts done, calls and tweens cycling
  for (auto _ : state) world.Step(kFrame);
  state.counters["pending_calls"] = static_cast<double>(world.scheduler().PendingCount());
  state.counters["tweens"] = static_cast<double>(world.tweens().Count());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_5000Components_1000Calls_1000Tweens(benchmark::State& state) { Frames(state, {}); }
void BM_Frame_Full_PlusOneLateAndFixedUpdate(benchmark::State& state) { Frames(state, {true, true, true, true}); }
void BM_Frame_5000ComponentsOnly(benchmark::State& state) { Frames(state, {true, false, false}); }
void BM_Frame_1000CallsOnly(benchmark::State& state) { Frames(state, {false, true, false}); }
void BM_Frame_1000TweensOnly(benchmark::State& state) { Frames(state, {false, false, true}); }

BENCHMARK(BM_Frame_5000Components_1000Calls_1000Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Full_PlusOneLateAndFixedUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_5000ComponentsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000CallsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000TweensOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
