#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A label's text laid out in the width of its rect: lines break at spaces and at the text's own
// newlines, never inside a word. When a word is wider than the rect (a narrow window squeezes
// the canvas), the font shrinks until the widest word fits, down to `smallest`; a word that still
// does not fit keeps a line of its own and runs over.
struct TextLayout {
  int pixelSize = 0;
  std::vector<std::string> lines;
};

// The width in pixels of a run of text at a font size.
using TextMeasure = std::function<float(std::string_view text, int pixelSize)>;

TextLayout LayOutText(std::string_view text, float width, int pixelSize, const TextMeasure& measure,
                      int smallest = 6);

}  // namespace platform
