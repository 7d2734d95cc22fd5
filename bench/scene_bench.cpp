// Loading a scene of 2,000 objects with 3 components each (target: under 20 ms), and each shipping
// scene as a run loads it: its file and its model files read from disk, built, and the navigation
// mesh made after it; and each model file read alone.
#include "host/Run.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"
#include "platform/render/Model.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform;

// Together the three components cover a number, a vector, an object reference, text, a count, a
// shared asset and a colour. The reference is the costly sort: it names an object by id, often one
// that comes later in the document.
class BenchMover : public Component {
 public:
  float speed = 0;
  Vec3 direction{0};
  Ref<GameObject> target;
  static void Register(TypeBuilder<BenchMover>& t) {
    t.Field("speed", &BenchMover::speed).Field("direction", &BenchMover::direction).Field("target", &BenchMover::target);
  }
};
class BenchLabel : public Component {
 public:
  std::string text;
  int count = 0;
  static void Register(TypeBuilder<BenchLabel>& t) { t.Field("text", &BenchLabel::text).Field("count", &BenchLabel::count); }
};
class BenchSkin : public Component {
 public:
  std::shared_ptr<Material> material;
  Color tint;
  static void Register(TypeBuilder<BenchSkin>& t) { t.Field("material", &BenchSkin::material).Field("tint", &BenchSkin::tint); }
};
PLATFORM_REGISTER_COMPONENT(BenchMover);
PLATFORM_REGISTER_COMPONENT(BenchLabel);
PLATFORM_REGISTER_COMPONENT(BenchSkin);

// 100 roots of 20 objects (a root and 19 children), each with the three components; every mover
// points at the next object.
std::string SceneText(int objects) {
  std::string s = R"({"assets": [{"kind": "Texture", "name": "T"}, {"kind": "Material", "name": "M", "mainTexture": "T"}], "objects": [)";
  // Returns one complete JSON object. The target wraps round, so with 2,000 objects number 1999
  // points back at number 0 and no reference dangles.
  auto object = [&](int i) {
    std::string id = std::to_string(i);
    std::string next = std::to_string((i + 1) % objects);
    // The bracket and quote after the letter o close the raw string, so the id comes out as "o17"
    // for object 17.
    return R"({"id": "o)" + id + R"(", "name": "Object)" + id + R"(", "transform": {"position": [1, 2, 3]}, "components": [)"
           R"({"type": "BenchMover", "fields": {"speed": 2.5, "direction": [0, 0, 1], "target": {"ref": "o)" + next + R"("}}},)"
           R"({"type": "BenchLabel", "fields": {"text": "item )" + id + R"(", "count": 3}},)"
           R"({"type": "BenchSkin", "fields": {"material": {"asset": "M"}, "tint": [1, 1, 1, 1]}}]})";
  };
  // Expects a multiple of 20: a remainder would be left out by the division while references could
  // still name it.
  for (int root = 0; root < objects / 20; ++root) {
    if (root) s += ",";
    std::string r = object(root * 20);
    // This works because the object's text ends in its own closing brace. The brace comes back
    // after the children, with the "]}" below.
    r.pop_back();  // reopen the root for its children
    r += R"(, "children": [)";
    for (int c = 1; c < 20; ++c) {
      if (c > 1) r += ",";
      r += object(root * 20 + c);
    }
    s += r + "]}";
  }
  return s + "]}";
}

// Making and destroying the world is kept out of the timing; parsing, building and the release of
// the parsed document at the end of the pass are in it.
void LoadSceneFromText(benchmark::State& state) {
  const std::string text = SceneText(2000);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    auto doc = ParseJson(text, "bench.json");
    auto built = LoadSceneDocument(*world, doc.value(), "bench.json");
    // The count is checked too, so a load that left objects out cannot pass for a fast one.
    if (!built || built->objectCount != 2000) state.SkipWithError(built.ok() ? "wrong count" : built.message().c_str());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadSceneFromText)->Unit(benchmark::kMillisecond);

// The JSON parse alone, the floor under the load above.
void ParseSceneText(benchmark::State& state) {
  // The text is made once outside the loop and has the same size as in the load above, so the two
  // times can be subtracted.
  const std::string text = SceneText(2000);
  for (auto _ : state) {
    auto doc = ParseJson(text, "bench.json");
    benchmark::DoNotOptimize(doc.ok());
  }
}
BENCHMARK(ParseSceneText)->Unit(benchmark::kMillisecond);

// Through the scene manager: read the file, build, and replace the previous copy of the scene.
void ReloadSceneFromFile(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "catgame-scene-bench";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"buildList": ["Big"]})";
  std::ofstream(dir / "scenes" / "Big.json") << SceneText(2000);
  World world;
  auto scenes = SetUpScenes(world, dir.string());
  if (!scenes) {
    state.SkipWithError(scenes.message().c_str());
    return;
  }
  for (auto _ : state) {
    auto loaded = scenes.value()->LoadSceneNow(0);
    if (!loaded) state.SkipWithError(loaded.message().c_str());
    state.PauseTiming();
    world.Step(1 / 60.0f);            // frees the previous copy
    scenes.value()->ForgetParsedScenes();  // so the next load reads the file again
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(ReloadSceneFromFile)->Unit(benchmark::kMillisecond);

// Each scene of the build list, as a returning player's run loads it (past the consent, the
// tutorial and the intro), the navigation mesh included.
void LoadShippingScene(benchmark::State& state) {
  LogCapture quiet;
  host::RunConfig config;
  config.assetsDir = host::DefaultAssetsDir();
  auto built = host::BuildWorld(config);
  if (!built) {
    state.SkipWithError(built.message().c_str());
    return;
  }
  World& world = *built.value();
  for (const char* key : {"FirstOpen", "GameTut", "StartCut"}) world.Get<Preferences>()->SetInt(key, 1);
  auto& scenes = SceneManager::Of(world);
  const int index = static_cast<int>(state.range(0));
  if (index >= static_cast<int>(scenes.settings().buildList.size())) {
    state.SkipWithError("no such build index");
    return;
  }
  state.SetLabel(scenes.settings().buildList[index].name);
  for (auto _ : state) {
    auto loaded = scenes.LoadSceneNow(index);
    if (!loaded) state.SkipWithError(loaded.message().c_str());
    state.PauseTiming();
    world.Step(1 / 60.0f);
    scenes.ForgetParsedScenes();
    Models::Forget();  // a run reads each model file at the first scene that draws it
    state.ResumeTiming();
  }
}
BENCHMARK(LoadShippingScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Each model file under assets/models/, read and turned into meshes.
void LoadShippingModelFile(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(host::DefaultAssetsDir() + "/models"))
    if (entry.path().extension() == ".gltf" || entry.path().extension() == ".glb")
      files.push_back("models/" + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  const auto index = static_cast<size_t>(state.range(0));
  if (index >= files.size()) {
    state.SkipWithError("no such model file");
    return;
  }
  state.SetLabel(files[index]);
  for (auto _ : state) {
    auto model = LoadModelFile(host::DefaultAssetsDir() + "/" + files[index], files[index]);
    if (!model) state.SkipWithError(model.message().c_str());
    benchmark::DoNotOptimize(model.ok());
  }
}
BENCHMARK(LoadShippingModelFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
