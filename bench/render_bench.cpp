// The window host's drawing of a frame at 1280 x 720 on Mesa's software renderer (a private Xvfb
// when there is no display): a busy synthetic frame (about 300 primitives and a HUD canvas), the
// shipping gameplay scene as the cat sees it (standing, in play and running about, with the sun's
// shadows and without), and the shipping menu. Target: 60 frames per second, so under 16.7 ms, on one
// renderer thread (LP_NUM_THREADS=1) and on two.

#include "host/Run.h"
#include "host/desktop/Renderer.h"
#include "host/desktop/VirtualDisplay.h"
#include "host/desktop/Window.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "tests/host/desktop/DesktopScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace platform;

void BuildLevel(World& world) {
  using namespace host::testing;
  AddCamera(world, {0, 12, -28}, {0.19f, 0.3f, 0.47f, 1})->transform().LookAt({0, 0, 4});

  // One material shared by every tenth shape, 30 of the 300, so the frame mixes textured shapes
  // with ones that have only their own colour.
  auto skin = std::make_shared<Texture>("Skin");
  skin->width = skin->height = 64;
  skin->color = {0.9f, 0.6f, 0.3f, 1};
  auto material = std::make_shared<Material>("Cat");
  material->mainTexture = skin;

  AddShape(world, "plane", {0, 0, 0}, 1, Color::White())->transform().SetLocalScale({4, 1, 4});
  const char* shapes[] = {"cube", "sphere", "capsule", "cylinder", "cube", "sphere"};
  // Fifteen rows of twenty. Shape 47 stands at x = -5, z = -4 with red 0.8 and blue 0.58, turned
  // by 47 * 17 % 360 = 79 degrees. Cycles of 7 and 5 give 35 colours.
  for (int i = 0; i < 300; ++i) {
    Color color{0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.4f, 0.3f + 0.7f * static_cast<float>(i % 5) / 5, 1};
    GameObject* o = AddShape(world, shapes[i % 6],
                             {static_cast<float>(i % 20) * 2 - 19, 0.5f, static_cast<float>(i / 20) * 2 - 8}, 0.8f, color);
    o->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    if (i % 10 == 0) o->GetComponent<MeshRenderer>()->material = material;
  }

  GameObject* canvas = AddCanvas(world);
  // Two rows of twelve, with x from 40 to 1690 and y at 40 or 940. Eight icons are partly filled
  // and six carry a label; icons 0 and 12 are both, so the kinds of drawing also overlap.
  for (int i = 0; i < 24; ++i) {
    GameObject* o = AddPanel(world, canvas, "Icon",
                             {40 + static_cast<float>(i % 12) * 150, 40 + static_cast<float>(i / 12) * 900}, {120, 120},
                             {1, 1, 1, 0.8f});
    if (i % 3 == 0) {
      auto* image = o->GetComponent<Image>();
      image->type = ImageType::Filled;
      image->SetFillAmount(0.65f);
    }
    if (i % 4 == 0) {
      auto* text = world.CreateObject("Label", o)->AddComponent<Text>();
      text->text = "x" + std::to_string(i * 11);
      text->fontSize = 40;
      text->alignment = TextAnchor::MiddleCenter;
    }
  }
}

// How a case draws: with the sun's shadows or not; with the world standing still (everything
// settles into merged geometry) or in play, stepped a 60th of a second between frames, untimed;
// `walk`: the cat also runs to and fro along its view, 4 m ahead and back at 4 m/s, so the view
// and the sun's region around it move.
struct Drawing {
  bool shadows = true;
  bool play = false;
  bool walk = false;
};

// Draws frames of a world that `build` fills, in a window of its own; `name` names its picture.
template <class Build>
void RenderFrames(benchmark::State& state, const std::string& name, Build build, Drawing drawing = {}) {
  std::unique_ptr<host::VirtualDisplay> display;
  const char* shown = std::getenv("DISPLAY");
  std::string error;
  if (!shown || !*shown) {
    display = std::make_unique<host::VirtualDisplay>();
    if (!display->Start(1280, 720, error)) {
      state.SkipWithError(("no display: " + error).c_str());
      return;
    }
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  host::Window::Options options;
  options.vsync = false;
  auto window = host::Window::Open(options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<World> world = build(error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  world->Step(0.02f);
  auto processSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double cpu = 0;
  GameObject* cat = drawing.walk ? world->Find("Cat") : nullptr;
  if (drawing.walk && !cat) {
    state.SkipWithError("the scene has no cat to walk");
    return;
  }
  const Vec3 home = cat ? cat->transform().position() : Vec3(0);
  Vec3 ahead = cat ? cat->transform().forward() : Vec3(0, 0, 1);
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? platform::Normalized(ahead) : Vec3(0, 0, 1);
  int frame = 0;
  {
    host::Renderer renderer(CATGAME_ASSETS_DIR, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    renderer.SetShadows(drawing.shadows);
    for (auto _ : state) {
      if (drawing.play) {
        state.PauseTiming();
        if (cat) {
          const int along = frame++ % 120;
          const float metres = static_cast<float>(along < 60 ? along : 120 - along) * (4.0f / 60);
          cat->transform().SetPosition(home + ahead * metres);
        }
        world->Step(1.0f / 60);
        state.ResumeTiming();
      }
      double start = processSeconds();
      renderer.BeginFrame(window->DrawableSize());
      renderer.DrawScene(*world);
      renderer.DrawUi(*world, nullptr);
      renderer.Finish();
      cpu += processSeconds() - start;
    }
    // RENDER_BENCH_SHOTS=<folder>: the last frame of each case, for a look at what was measured.
    if (const char* shots = std::getenv("RENDER_BENCH_SHOTS"); shots && *shots)
      host::WritePng(std::string(shots) + "/" + name + ".png", renderer.ReadPixels());
  }
  // By the wall clock: the software renderer draws on worker threads the process's CPU time misses.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Every thread's time per frame, the renderer's workers included: steadier than the wall clock
  // on a busy machine, and what the frame would take on one core to itself.
  state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_RenderFrame(benchmark::State& state) {
  RenderFrames(state, "RenderFrame", [](std::string&) {
    auto world = std::make_unique<World>();
    BuildLevel(*world);
    return world;
  });
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A shipping scene as a run shows it, past the first-run screens, after half a second of play.
std::unique_ptr<World> ShippingScene(const std::string& scene, std::string& error) {
  host::RunConfig config;
  config.assetsDir = CATGAME_ASSETS_DIR;
  auto built = host::BuildWorld(config);
  if (!built) {
    error = built.message();
    return nullptr;
  }
  std::unique_ptr<World> world = std::move(built.value());
  auto* prefs = world->Get<Preferences>();
  for (const char* key : {"FirstOpen", "GameTut", "StartCut"}) prefs->SetInt(key, 1);
  auto loaded = SceneManager::Of(*world).LoadSceneNow(scene);
  if (!loaded) {
    error = loaded.message();
    return nullptr;
  }
  for (int frame = 0; frame < 30; ++frame) world->Step(1.0f / 60);
  return world;
}

void BM_RenderGameplayScene(benchmark::State& state) {
  RenderFrames(state, "RenderGameplayScene", [](std::string& error) { return ShippingScene("Cat Main GamePlay", error); });
}
BENCHMARK(BM_RenderGameplayScene)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same with the sun's shadows off: what the shadow map costs.
void BM_RenderGameplaySceneWithoutShadows(benchmark::State& state) {
  RenderFrames(
      state, "RenderGameplaySceneWithoutShadows",
      [](std::string& error) { return ShippingScene("Cat Main GamePlay", error); }, {.shadows = false});
}
BENCHMARK(BM_RenderGameplaySceneWithoutShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The gameplay scene in play: Mom, the walkers and the bursts move, drawn one by one and casting
// over the kept shadows.
void BM_RenderGameplaySceneInPlay(benchmark::State& state) {
  RenderFrames(
      state, "RenderGameplaySceneInPlay",
      [](std::string& error) { return ShippingScene("Cat Main GamePlay", error); }, {.play = true});
}
BENCHMARK(BM_RenderGameplaySceneInPlay)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderGameplaySceneWalking(benchmark::State& state) {
  RenderFrames(
      state, "RenderGameplaySceneWalking",
      [](std::string& error) { return ShippingScene("Cat Main GamePlay", error); }, {.play = true, .walk = true});
}
BENCHMARK(BM_RenderGameplaySceneWalking)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderGameplaySceneInPlayWithoutShadows(benchmark::State& state) {
  RenderFrames(
      state, "RenderGameplaySceneInPlayWithoutShadows",
      [](std::string& error) { return ShippingScene("Cat Main GamePlay", error); }, {.shadows = false, .play = true});
}
BENCHMARK(BM_RenderGameplaySceneInPlayWithoutShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderMenuScene(benchmark::State& state) {
  RenderFrames(state, "RenderMenuScene", [](std::string& error) { return ShippingScene("MainMenu", error); });
}
BENCHMARK(BM_RenderMenuScene)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
