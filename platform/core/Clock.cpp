/*
 * Reads the system's UTC time and local offset, and turns a strict UTC timestamp into epoch
 * seconds. ParseUtc checks the layout first, then the ranges, and only then does the calendar
 * arithmetic.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace platform {

double SystemClock::UtcSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetMinutes() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
  return static_cast<int>(local.tm_gmtoff / 60);
}

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Exactly `count` decimal digits at text[at...].
bool Digits(const std::string& text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseUtc(const std::string& text, double& seconds) {
  // YYYY-MM-DDTHH:MM:SS[.fff]Z
  int y, mo, d, h, mi, sec;
  // The length test must precede the direct indexing; 20 characters also cover text[19], read
  // below.
  if (!Digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
      text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
      text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, sec))
    return false;
  double fraction = 0;
  size_t at = 19;
  if (text[at] == '.') {
    double scale = 0.1;
    size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
      fraction += (text[at] - '0') * scale;
      scale /= 10;
    }
    if (digits == 0) return false;
  }
  if (at + 1 != text.size() || text[at] != 'Z') return false;
  // The month is checked before DaysInMonth uses it as an index. Second 60 is accepted for leap
  // seconds and counts as the first second of the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 60) return false;
  // Days from civil (proleptic Gregorian).
  y -= mo <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Years are counted from March, so a leap day falls last: March 1 is day 0, January 1 is day
  // 306.
  const unsigned doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the shifted year is 1969: era 4, doe 135080, and 584388 + 135080 - 719468 = 0.
  const long long days = static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
  seconds = days * 86400.0 + h * 3600.0 + mi * 60.0 + sec + fraction;
  return true;
}

}  // namespace platform
