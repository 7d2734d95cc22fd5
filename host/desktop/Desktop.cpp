#include "host/desktop/Desktop.h"

#include "host/desktop/AdOverlay.h"
#include "host/desktop/DesktopInput.h"
#include "host/desktop/Inspector.h"
#include "host/desktop/Renderer.h"
#include "host/desktop/SdlMixerBackend.h"
#include "host/desktop/Window.h"
#include "platform/audio/Audio.h"
#include "platform/device/Device.h"
#include "platform/ui/UiInput.h"
#include "services/Services.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>

namespace host {
namespace {

// The frame-time overlay: the measured frame and the time spent drawing, smoothed.
struct FrameTimes {
  double frame = 1.0 / 60, draw = 0;
  // Each frame moves the averages 5% of the way to the new value: one 50 ms frame lifts an average
  // of 16.7 ms to about 18.3, so a single spike stays readable.
  void Add(double frameSeconds, double drawSeconds) {
    frame += (frameSeconds - frame) * 0.05;
    draw += (drawSeconds - draw) * 0.05;
  }
};

// Loops started before the window (a scene's music) carry over to the mixer; one-shots from then
// are long over.
void CarryOverLoops(platform::World& world, platform::Audio& audio, platform::AudioBackend& mixer) {
  const platform::RecordingAudioBackend* recorder = audio.recorder();
  if (!recorder) return;
  // Each play is copied, so its volume can be changed without touching the record.
  for (platform::AudioPlay play : recorder->plays()) {
    if (!play.loop || !audio.IsSounding(play.voice)) continue;
    // The search runs to the end, so the last volume recorded for the voice wins; with none, the
    // volume it started with stands.
    for (const auto& [voice, volume] : recorder->volumes())
      if (voice == play.voice) play.volume = volume;
    std::shared_ptr<platform::AudioClip> clip = world.assets().Find<platform::AudioClip>(play.clip);
    // A clip the assets do not hold is stood in for by a new one made from the same name.
    if (!clip) clip = std::make_shared<platform::AudioClip>(play.clip);
    mixer.Play(play, *clip);
  }
}

double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int RunDesktop(platform::World& world, const DesktopOptions& options) {
  Window::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.vsync = options.vsync;
  windowOptions.title = options.title;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(windowOptions, error);
  if (!window) {
    platform::Log::Errorf("desktop: {}", error);
    return 1;
  }
  auto renderer = std::make_unique<Renderer>(options.assetsDir, options.fontPath);
  if (options.shadows) renderer->SetShadows(*options.shadows);
  if (!renderer->error().empty()) {
    platform::Log::Errorf("desktop: {}", renderer->error());
    return 1;
  }

  // The overlay's close button decides how a full-screen ad ends, so it must not end by itself.
  services::Services* services = services::Services::Of(world);
  // ...and the game waits behind it, paused, as on a phone.
  const bool pausedBehindAds = services && services->adNetworks().pausesBehindAds();
  if (services) {
    services->adNetworks().SetEndAutomatically(false);
    services->adNetworks().SetPauseBehindAds(true);
  }
  // A shared text lands on the system clipboard.
  if (services)
    services->simulatedAndroid().SetClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  if (options.sound) {
    auto mixer = std::make_unique<SdlMixerBackend>(options.assetsDir);
    if (platform::Audio* audio = world.Get<platform::Audio>()) {
      CarryOverLoops(world, *audio, *mixer);
      audio->SetBackend(std::move(mixer));
    } else
      world.AddSystem<platform::Audio>(world, std::move(mixer));
  }
  // Links reach the desktop's browser and mail program while the window runs; the device lets
  // only web and mail links through.
  platform::Device* device = world.Get<platform::Device>();
  const bool linksBefore = device && device->desktopLinks();
  if (device) device->SetDesktopLinks(true);
  DesktopInput& input = DesktopInput::Of(world);
  platform::UiInput& ui = platform::UiInput::Of(world);
  Inspector inspector;
  if (options.showInspector) inspector.Toggle();
  AdOverlay ads;
  FrameTimes times;
  bool showTimes = options.showFrameTime;
  bool focused = true;
  bool running = true;
  double elapsed = 0;
  const bool screenshot = !options.screenshotPath.empty();
  const double runFor = screenshot ? std::max(0.0, options.seconds) : options.seconds;
  int result = 0;
  int frame = 0;
  Uint64 last = SDL_GetPerformanceCounter();

  while (running) {
    input.SetWindowSize(window->WindowSize());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT) {
        // The world announces the first focus itself; the window reports leaving and coming back.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
          focused = false;
          input.ReleaseAll();
          world.SendApplicationFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
          focused = true;
          world.SendApplicationFocus(true);
        }
        continue;
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_F1) inspector.Toggle();
        if (e.key.keysym.sym == SDLK_F2) showTimes = !showTimes;
        if (inspector.visible() && e.key.keysym.sym == SDLK_PAGEUP) inspector.Step(world, -1);
        if (inspector.visible() && e.key.keysym.sym == SDLK_PAGEDOWN) inspector.Step(world, 1);
      }
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        platform::Vec2 p = input.ToBottomLeft({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        // Overlays are in drawable pixels; the window may be scaled on dense screens.
        p *= window->DrawableSize() / window->WindowSize();
        if (ads.Click(world, p) || inspector.Click(p)) continue;
      }
      if (e.type == SDL_FINGERDOWN && AdOverlay::Blocking(world)) {
        platform::Vec2 size = window->DrawableSize();
        ads.Click(world, {e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y});
        continue;
      }
      // Behind a full-screen ad the game is paused and hears nothing but releases, so nothing it
      // held stays held and nothing queued reaches it when the ad closes.
      if (AdOverlay::Blocking(world) && e.type != SDL_KEYUP && e.type != SDL_MOUSEBUTTONUP && e.type != SDL_FINGERUP)
        continue;
      input.Handle(e);
    }
    if (!running) break;

    Uint64 now = SDL_GetPerformanceCounter();
    double measured = Seconds(last, now);
    last = now;
    double dt = options.frameTime > 0 ? options.frameTime : std::min(measured, 0.1);
    world.Step(static_cast<float>(dt));
    elapsed += dt;
    if (world.QuitRequested()) running = false;

    Uint64 drawStart = SDL_GetPerformanceCounter();
    renderer->BeginFrame(window->DrawableSize());
    renderer->DrawScene(world);
    renderer->DrawUi(world, ui.captured());
    ads.Draw(*renderer, world);
    inspector.Draw(*renderer, world);
    if (showTimes) {
      std::string text = fmt::format("{:.1f} ms/frame ({:.0f} fps)   draw {:.1f} ms", times.frame * 1000,
                                     1 / std::max(times.frame, 1e-6), times.draw * 1000);
      platform::Vec2 size = renderer->size();
      platform::Vec2 measuredText = renderer->MeasureText(text, 16);
      renderer->FillRect({{size.x - measuredText.x - 16, size.y - measuredText.y - 8}, size}, {0, 0, 0, 0.6f});
      renderer->DrawText(text, {size.x - measuredText.x - 8, size.y - 4}, 16, {0.6f, 1, 0.6f, 1});
    }
    renderer->Flush();
    times.Add(measured, Seconds(drawStart, SDL_GetPerformanceCounter()));

    auto writePicture = [&](const std::string& path) {
      std::string problem = WritePng(path, renderer->ReadPixels());
      if (!problem.empty()) {
        platform::Log::Errorf("screenshot: {}", problem);
        result = 1;
      } else {
        platform::Log::Infof("screenshot: {}", path);
      }
    };
    if (options.pictureAfterFrame)
      if (std::string path = options.pictureAfterFrame(world, frame + 1); !path.empty()) writePicture(path);
    if (runFor >= 0 && elapsed + 1e-9 >= runFor) {
      if (screenshot) writePicture(options.screenshotPath);
      running = false;
    }
    window->Swap();
    if (options.afterFrame) options.afterFrame(world, ++frame);
  }

  // The mixer goes with the window; sounds after this are only recorded.
  if (options.sound)
    if (platform::Audio* audio = world.Get<platform::Audio>())
      audio->SetBackend(std::make_unique<platform::RecordingAudioBackend>());
  if (services) {
    services->adNetworks().SetEndAutomatically(true);
    services->adNetworks().SetPauseBehindAds(pausedBehindAds);
  }
  if (device) device->SetDesktopLinks(linksBefore);
  input.ReleaseAll();
  world.input().screenSize = platform::Vec2(0);  // no screen once the window is gone
  renderer.reset();
  return result;
}

}  // namespace host
