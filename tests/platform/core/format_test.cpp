/*
 * Pins down two rounding rules: FormatTimer rounds halves away from zero, and RoundHalfEven sends
 * them to the even neighbour.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FormatTimer, RoundsHalvesAwayFromZeroAndPadsToFourDigits) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {45, "00:45"},   {9.6, "00:10"},  {125, "01:25"}, {20, "00:20"},     {5.4, "00:05"},
      {0.3, "00:00"},  {0.5, "00:01"},  {2.5, "00:03"}, {12345, "123:45"}, {0, "00:00"},
      {-0.4, "00:00"}, {-0.5, "-00:01"}, {-5, "-00:05"},
  };
  // The colon goes before the last two decimal digits: 125 becomes 0125 and reads 01:25.
  for (const auto& c : cases) EXPECT_EQ(FormatTimer(c.seconds), c.text) << c.seconds;
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.4), 2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
}

}  // namespace
}  // namespace platform
