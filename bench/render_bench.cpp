// The window host's drawing of a busy frame: about 300 primitives under a main camera, then a HUD
// canvas of images, fills and texts, at 1280 x 720 on Mesa's software renderer (a private Xvfb
// when there is no display). Target: 60 frames per second, so under 16.7 ms a frame.

#include "host/desktop/Renderer.h"
#include "host/desktop/VirtualDisplay.h"
#include "host/desktop/Window.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace platform;

void BuildLevel(World& world) {
  GameObject* camera = world.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0, 12, -28});
  camera->transform().LookAt({0, 0, 4});
  camera->AddComponent<Camera>();

  auto skin = std::make_shared<Texture>("Skin");
  skin->width = skin->height = 64;
  skin->color = {0.9f, 0.6f, 0.3f, 1};
  auto material = std::make_shared<Material>("Cat");
  material->mainTexture = skin;

  GameObject* floor = world.CreateObject("Ground");
  floor->transform().SetLocalScale({4, 1, 4});
  floor->AddComponent<MeshRenderer>()->shape = "plane";
  const char* shapes[] = {"cube", "sphere", "capsule", "cylinder", "cube", "sphere"};
  for (int i = 0; i < 300; ++i) {
    GameObject* o = world.CreateObject("Prop" + std::to_string(i));
    o->transform().SetPosition({static_cast<float>(i % 20) * 2 - 19, 0.5f, static_cast<float>(i / 20) * 2 - 8});
    o->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    o->transform().SetLocalScale(Vec3(0.8f));
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->shape = shapes[i % 6];
    renderer->color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.4f, 0.3f + 0.7f * static_cast<float>(i % 5) / 5, 1};
    if (i % 10 == 0) renderer->material = material;
  }

  GameObject* canvas = world.CreateObject("HUD");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 24; ++i) {
    GameObject* o = world.CreateObject("Icon" + std::to_string(i), canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0);
    rt->anchoredPosition = {40 + static_cast<float>(i % 12) * 150, 40 + static_cast<float>(i / 12) * 900};
    rt->sizeDelta = {120, 120};
    auto* image = o->AddComponent<Image>();
    image->color = {1, 1, 1, 0.8f};
    if (i % 3 == 0) {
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

void BM_RenderFrame(benchmark::State& state) {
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
  World world;
  BuildLevel(world);
  world.Step(0.02f);
  {
    host::Renderer renderer("assets", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (auto _ : state) {
      renderer.BeginFrame(window->DrawableSize());
      renderer.DrawScene(world);
      renderer.DrawUi(world, nullptr);
      renderer.Finish();
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
