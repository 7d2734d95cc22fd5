/*
 * Breaks text into lines in two passes. The first settles one font size for the whole text from
 * its widest word; the second fills lines greedily at that size. The size must be final before
 * filling, since each line is measured with it.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Empty parts are kept, so doubled spaces and blank lines survive; there is at least one part even
// for empty text.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

float WidestWord(const std::vector<std::vector<std::string_view>>& paragraphs, int size, const TextMeasure& measure) {
  float widest = 0;
  for (const auto& words : paragraphs)
    for (std::string_view word : words)
      if (!word.empty()) widest = std::max(widest, measure(word, size));
  return widest;
}

}  // namespace

TextLayout LayOutText(std::string_view text, float width, int pixelSize, const TextMeasure& measure, int smallest) {
  TextLayout layout;
  // The lower limit never exceeds the requested size: asking for 4 with smallest 6 stays at 4.
  smallest = std::max(1, std::min(smallest, pixelSize));
  layout.pixelSize = std::max(smallest, pixelSize);
  if (text.empty()) return layout;

  std::vector<std::vector<std::string_view>> paragraphs;
  for (std::string_view paragraph : Split(text, '\n')) paragraphs.push_back(Split(paragraph, ' '));

  // Shrink in proportion first, then a pixel at a time: measured widths do not scale exactly.
  int size = layout.pixelSize;
  float widest = WidestWord(paragraphs, size, measure);
  if (widest > width && widest > 0) {
    // Size 40 with a widest word of 200 in a width of 90 starts at 18.
    size = std::max(smallest, static_cast<int>(std::floor(static_cast<float>(size) * std::max(width, 0.0f) / widest)));
    while (size > smallest && WidestWord(paragraphs, size, measure) > width) --size;
  }
  layout.pixelSize = size;

  for (const auto& words : paragraphs) {
    std::string line;
    bool started = false;
    for (std::string_view word : words) {
      // A flag, not line.empty(), because a leading space makes the first word empty.
      if (!started) {
        line = std::string(word);
        started = true;
        continue;
      }
      std::string longer = line + " " + std::string(word);
      if (measure(longer, size) <= width) {
        line = std::move(longer);
      } else {
        layout.lines.push_back(std::move(line));
        // The word opens its line unmeasured, so one that is too wide still gets placed.
        line = std::string(word);
      }
    }
    // Runs for blank paragraphs too, giving them an empty line.
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

}  // namespace platform
