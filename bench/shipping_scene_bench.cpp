// Loading the shipping scenes through the scene manager, as a run builds its world: the menu
// (build index 1) and the gameplay scene (build index 2), each read from its file, built, started
// and replacing the previous copy.
#include "host/Run.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void LoadShippingScene(benchmark::State& state) {
  host::RunConfig config;
  config.assetsDir = host::DefaultAssetsDir();
  config.prefsPath = "";
  auto built = host::BuildWorld(config);
  if (!built) {
    state.SkipWithError(built.message().c_str());
    return;
  }
  std::unique_ptr<platform::World> world = std::move(built.value());
  auto& scenes = platform::SceneManager::Of(*world);
  const int index = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto loaded = scenes.LoadSceneNow(index);
    if (!loaded) state.SkipWithError(loaded.message().c_str());
    world->Step(1 / 60.0f);  // the first frame of the new copy; it frees the previous one
  }
  state.SetLabel(scenes.activeSceneName());
}
BENCHMARK(LoadShippingScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
