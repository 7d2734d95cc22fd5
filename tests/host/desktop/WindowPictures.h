#pragma once

// What the window tests of the shipping scenes share: a rectangle of picture pixels, whether a
// pixel shows a colour, the share of a rectangle showing it, and a click at a window pixel.

#include "host/desktop/Png.h"
#include "platform/core/Math.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace host::testing {

// A rectangle of picture pixels: columns [x0, x1), rows [y0, y1) counted from the top.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// Whether each of the pixel's channels is within `tolerance` of the colour's.
inline bool Shows(const uint8_t* pixel, platform::Color colour, int tolerance) {
  const float channels[] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i)
    if (std::abs(pixel[i] - static_cast<int>(std::lround(channels[i] * 255))) > tolerance) return false;
  return true;
}

// The share of the pixels inside a rect, `inset` pixels in from its edges and within the picture,
// that show the colour; nothing inside counts as none.
inline float ShareShowing(const RgbaImage& image, const PixelRect& r, platform::Color colour, int tolerance,
                          int inset) {
  int showing = 0, all = 0;
  for (int y = std::max(0, r.y0 + inset); y < std::min(image.height, r.y1 - inset); ++y)
    for (int x = std::max(0, r.x0 + inset); x < std::min(image.width, r.x1 - inset); ++x) {
      ++all;
      if (Shows(image.At(x, y), colour, tolerance)) ++showing;
    }
  return all ? static_cast<float>(showing) / static_cast<float>(all) : 0;
}

// A left click at a window pixel counted from the top left, as the window's events bring it.
inline void Click(platform::Vec2 topLeftPixel) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(topLeftPixel.x);
    e.button.y = static_cast<int>(topLeftPixel.y);
    SDL_PushEvent(&e);
  }
}

}  // namespace host::testing
