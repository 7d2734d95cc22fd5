#pragma once

#include "host/scenario/Scenario.h"

#include <string>

namespace host {

// Screenshots of a scenario's world, drawn in a hidden window as the desktop host draws a frame.
// The window opens at the first picture and stays for the rest of the run. Without a display
// (DISPLAY and WAYLAND_DISPLAY unset) each picture fails with that reason.
ScreenshotTaker WindowScreenshots(std::string assetsDir, int width = 1280, int height = 720);

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool HasDisplay();

}  // namespace host
