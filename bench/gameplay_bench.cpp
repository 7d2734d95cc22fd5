// One frame of the shipping gameplay scene while Mom chases the cat, and one while a skill shot
// flies at her and a skill effect holds her: every component's frame callbacks, the physics step,
// the navigation crowd and the cat's aiming ray. The world is built as a run builds it, with every
// layer's systems. Target: under 0.5 ms a frame in release.
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/GunShot.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "host/Run.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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
};

void BM_GameplayFrameWhileMomChases(benchmark::State& state) {
  platform::LogCapture quiet;  // the sounds' and vibrations' lines stay out of the output
  ChaseWorld w;
  if (!w.ok) {
    state.SkipWithError("the gameplay scene did not load into a chase");
    return;
  }
  for (auto _ : state) {
    GameManager::instance->SurvivalTime = 20;
    w.world->Step(kFrame);
    if (w.NeedsReset()) {
      state.PauseTiming();
      w.Reset();
      state.ResumeTiming();
    }
  }
  if (!Granny::instance->FollowPlayer || !Granny::instance->Isplaying) state.SkipWithError("the chase ended");
}
BENCHMARK(BM_GameplayFrameWhileMomChases)->Unit(benchmark::kMicrosecond);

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

}  // namespace
