// ParseUtc: "YYYY-MM-DDTHH:MM:SSZ" to seconds since the epoch.

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Reports a failed parse together with its text. The -1 start value matches none of the expected
// times.
double Parse(const std::string& text) {
  double s = -1;
  EXPECT_TRUE(ParseUtc(text, s)) << text;
  return s;
}

// Refusal means two things: ParseUtc returns false and leaves its output alone. The start value
// 12345 shows whether it was written.
bool Refused(const std::string& text) {
  double s = 12345;
  bool ok = ParseUtc(text, s);
  return !ok && s == 12345;
}

TEST(ClockParse, ReadsUtcTimesToEpochSeconds) {
  EXPECT_DOUBLE_EQ(Parse("1970-01-01T00:00:00Z"), 0);
  EXPECT_DOUBLE_EQ(Parse("2026-01-01T00:00:00Z"), 1767225600);
  // 2000 is divisible by 400, so it is a leap year although it is a century.
  EXPECT_DOUBLE_EQ(Parse("2000-02-29T12:34:56Z"), 951827696);
  EXPECT_DOUBLE_EQ(Parse("2024-12-31T23:59:59Z"), 1735689599);
  EXPECT_DOUBLE_EQ(Parse("2026-06-15T08:00:00.5Z"), 1781510400.5);
}

TEST(ClockParse, ReadsTheMinimumDate) {
  // The app-open spacing starts from the minimum date.
  EXPECT_DOUBLE_EQ(Parse("0001-01-01T00:00:00Z"), -62135596800.0);
}

TEST(ClockParse, RefusesMalformedTexts) {
  EXPECT_TRUE(Refused(""));
  EXPECT_TRUE(Refused("2026-01-01"));
  EXPECT_TRUE(Refused("2026-01-01T00:00:00"));
  EXPECT_TRUE(Refused("2026-01-01 00:00:00Z"));
  EXPECT_TRUE(Refused("2026-13-01T00:00:00Z"));
  EXPECT_TRUE(Refused("2026-00-01T00:00:00Z"));
  EXPECT_TRUE(Refused("2026-01-32T00:00:00Z"));
  // The day limit depends on the month and, in the next case, on the year: 2025 has no 29
  // February.
  EXPECT_TRUE(Refused("2026-02-30T00:00:00Z"));
  EXPECT_TRUE(Refused("2025-02-29T00:00:00Z"));
  EXPECT_TRUE(Refused("2026-01-01T24:00:00Z"));
  EXPECT_TRUE(Refused("2026-01-01T00:60:00Z"));
  // The text must end at the Z, and a numeric offset can't stand in for it.
  EXPECT_TRUE(Refused("2026-01-01T00:00:00Zjunk"));
  EXPECT_TRUE(Refused("2026-01-01T00:00:00+01:00"));
}

}  // namespace
}  // namespace platform
