#pragma once

#include "platform/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

// An SDL window with an OpenGL 3.3 core context, its entry points loaded, and SDL_ttf ready.
class Window {
 public:
  struct Options {
    int width = 1280, height = 720;
    bool vsync = true;
    bool hidden = false;
    std::string title = "catgame";
  };
  // nullptr, with the reason in `error`, when there is no display or no GL 3.3.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The size in pixels the GL draws (may differ from the window's size on high-density screens).
  platform::Vec2 DrawableSize() const;
  platform::Vec2 WindowSize() const;
  void Swap();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ttf_ = false;
};

}  // namespace host
