// Labels laid out in their rects as the window is resized: lines break between words only, and a
// word too wide for a squeezed rect shrinks the font instead of being cut.
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform {
namespace {

// Every character half the font size wide.
float HalfEm(std::string_view text, int pixelSize) { return static_cast<float>(text.size()) * pixelSize * 0.5f; }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(TextLayout, LinesBreakOnlyBetweenWordsAtEveryWidth) {
  const std::string label = "Take a coffee break, or watch an ad for 100 coins.";
  for (float width = 20; width <= 1400; width += 13) {
    SCOPED_TRACE(width);
    TextLayout layout = LayOutText(label, width, 40, HalfEm);
    std::vector<std::string> words;
    for (const std::string& line : layout.lines) {
      ASSERT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      // A line fits, unless it is one word that does not fit even at the smallest size.
      if (line.find(' ') != std::string::npos || layout.pixelSize > 6)
        EXPECT_LE(HalfEm(line, layout.pixelSize), width) << line;
      for (const std::string& w : Words(line)) words.push_back(w);
    }
    EXPECT_EQ(words, Words(label)) << "every word whole and in order";
    EXPECT_LE(layout.pixelSize, 40);
  }
}

TEST(TextLayout, ATooWideWordShrinksTheFontAndWideRectsKeepIt) {
  struct Case {
    const char* text;
    float width;
    int size;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Rate Us", 400, 40, {"Rate Us"}},
      {"Coffee Break", 200, 40, {"Coffee", "Break"}},  // "Coffee" is 120 wide: it fits, the pair does not
      {"Coffee Break", 100, 33, {"Coffee", "Break"}},  // "Coffee" is 120 at 40: the font goes down to fit it
      {"Loading...\nPlease wait", 600, 40, {"Loading...", "Please wait"}},  // its own newline stays
      {"Caught!", 5, 6, {"Caught!"}},  // too narrow for any size: the word runs over whole
      {"", 100, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout layout = LayOutText(c.text, c.width, 40, HalfEm);
    EXPECT_EQ(layout.pixelSize, c.size);
    EXPECT_EQ(layout.lines, c.lines);
  }
}

}  // namespace
}  // namespace platform
