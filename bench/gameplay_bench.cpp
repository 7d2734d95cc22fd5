// One frame of the shipping gameplay scene while Mom chases the cat: every component's frame
// callbacks, the physics step, the navigation crowd and the cat's aiming ray. The world is built
// as a run builds it, with every layer's systems. Target: under 0.5 ms a frame in release.
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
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

struct ChaseWorld {
  std::unique_ptr<platform::World> world;
  platform::Vec3 momStart{0};
  bool ok = false;

  ChaseWorld() {
    host::RunConfig config;
    config.assetsDir = host::DefaultAssetsDir();
    config.seed = 7;
    auto built = host::BuildWorld(config);
    if (!built) {
      std::fprintf(stderr, "%s\n", built.message().c_str());
      return;
    }
    world = std::move(built.value());
    auto& prefs = *world->Get<platform::Preferences>();
    // Past the tutorial and the intro, in the first quest.
    for (const char* key : {"FirstOpen", "GameTut", "StartCut"}) prefs.SetInt(key, 1);
    prefs.SetInt("Quest", 0);
    auto loaded = platform::SceneManager::Of(*world).LoadSceneNow(kGameplayBuildIndex);
    if (!loaded.ok()) {
      std::fprintf(stderr, "%s\n", loaded.message().c_str());
      return;
    }
    Step(0.5f);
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
    GameManager::instance->SurvivalTime = 20;
    if (++frame % 30 == 0) cat.AttackCat();
    w.world->Step(kFrame);
    if (w.NeedsReset()) {
      state.PauseTiming();
      w.Reset();
      state.ResumeTiming();
    }
  }
  if (!cat.Baseball || !cat.Baseball->activeSelf()) state.SkipWithError("the cat lost its bat");
}
BENCHMARK(BM_GameplayFrameWithTheBatAtTheCar)->Unit(benchmark::kMicrosecond);

}  // namespace
