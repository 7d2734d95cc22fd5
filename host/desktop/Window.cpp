/*
 * Brings up SDL, a window, its OpenGL context and SDL_ttf in that order, since each step needs the
 * ones before it. Open fills the Window as it goes, so an early return lets the destructor undo
 * just the steps that succeeded.
 */
#include "host/desktop/Window.h"

#include "host/desktop/Gl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace host {

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // These attributes must be set before the window is created, because they decide the pixel
  // format and context it gets.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  const char* missing = nullptr;
  // Entry points can be looked up only now that SDL_GL_CreateContext has made the context current.
  if (!gl::Load(missing)) {
    error = std::string("OpenGL entry point missing: ") + missing;
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  w->ttf_ = true;
  return w;
}

// Runs for half-opened windows too, hence the checks; the context goes before the window it draws
// to.
Window::~Window() {
  if (ttf_) TTF_Quit();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

platform::Vec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

platform::Vec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace host
