/*
 * Draws a world in a hidden window and saves the picture as a PNG, all through the one closure
 * that WindowScreenshots returns. The window and renderer sit behind a shared_ptr, so copies of
 * the closure draw with the same pair. Each call draws the scene, then the UI over it, and reads
 * the pixels back only after the flush. An empty result means success; other text is the reason
 * for the failure.
 */
#include "host/scenario/Screenshot.h"

#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/Renderer.h"
#include "host/desktop/Window.h"
#include "platform/ui/UiInput.h"

#include <cstdlib>
#include <memory>

namespace host {

// A variable that is set but empty counts as unset.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

ScreenshotTaker WindowScreenshots(std::string assetsDir, int width, int height) {
  // Members are destroyed in reverse order, so the renderer goes before its window, as in the
  // resets below.
  struct Drawing {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
  };
  auto drawing = std::make_shared<Drawing>();
  return [drawing, assetsDir, width, height](platform::World& world, const std::string& path) -> std::string {
    // A failed set-up leaves the renderer null, so the next picture tries again from the start.
    if (!drawing->renderer) {
      if (!HasDisplay()) return "no display to draw on (DISPLAY and WAYLAND_DISPLAY are unset; try xvfb-run)";
      Window::Options options;
      options.width = width;
      options.height = height;
      options.vsync = false;
      options.hidden = true;
      std::string error;
      drawing->window = Window::Open(options, error);
      if (!drawing->window) return "cannot open a window: " + error;
      drawing->renderer = std::make_unique<Renderer>(assetsDir, DesktopOptions{}.fontPath);
      if (!drawing->renderer->error().empty()) {
        std::string problem = drawing->renderer->error();
        drawing->renderer.reset();
        drawing->window.reset();
        return problem;
      }
    }
    Renderer& renderer = *drawing->renderer;
    renderer.BeginFrame(drawing->window->DrawableSize());
    renderer.DrawScene(world);
    auto* ui = world.Get<platform::UiInput>();
    renderer.DrawUi(world, ui ? ui->captured() : nullptr);
    renderer.Flush();
    std::string problem = WritePng(path, renderer.ReadPixels());
    if (problem.empty()) platform::Log::Infof("screenshot: {}", path);
    return problem;
  };
}

}  // namespace host
