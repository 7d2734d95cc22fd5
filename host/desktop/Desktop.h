#pragma once

#include "platform/core/World.h"

#include <functional>
#include <optional>
#include <string>

namespace host {

struct DesktopOptions {
  int width = 1280;  // landscape, resizable
  int height = 720;
  bool vsync = true;
  bool showFrameTime = false;  // the frame-time overlay at start (F2 toggles it)
  bool showInspector = false;  // the inspector at start (F1 toggles it)
  std::optional<bool> shadows;  // the sun's shadows; unset: as the renderer finds best
  std::string assetsDir = "assets";
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string title = "catgame";
  // With a path: run `seconds` of game time, write the last frame there as a PNG and return.
  std::string screenshotPath;
  // Without a screenshot: stop after this much game time (negative: until the game quits or the
  // window closes).
  double seconds = -1;
  // Seconds per frame; 0 measures each frame (clamped to 0.1 s).
  double frameTime = 0;
  // The sound goes to SDL_mixer; off, the world keeps the backend it has.
  bool sound = true;
  // Called after each frame is drawn, with the frame's number from 1 (tests feed the window
  // events from it).
  std::function<void(platform::World&, int frame)> afterFrame;
  // Asked after each frame is drawn, before it is shown, with the frame's number: a path writes
  // that frame there as a PNG, "" writes none. One run takes pictures along the way with it.
  std::function<std::string(platform::World&, int frame)> pictureAfterFrame;
};

// Opens the window and runs the world in it until the game quits, the window closes or the time
// is up. The world is set up and its first scene loaded by the caller. Returns 0, or 1 when the
// window or GL 3.3 could not be had (the reason is logged).
int RunDesktop(platform::World& world, const DesktopOptions& options);

}  // namespace host
