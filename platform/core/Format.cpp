#include "platform/core/Format.h"

#include <cmath>
#include <cstdlib>

namespace platform {

std::string FormatTimer(double seconds) {
  double r = std::round(seconds);  // halves away from zero
  long long whole = static_cast<long long>(std::llabs(static_cast<long long>(r)));
  std::string digits = std::to_string(whole);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  // Appended rather than inserted: GCC 12 warns falsely (-Wrestrict) on the inserts at -O3.
  std::string out;
  out.reserve(digits.size() + 2);
  if (r < 0) out += '-';
  out.append(digits, 0, digits.size() - 2);
  out += ':';
  out.append(digits, digits.size() - 2, 2);
  return out;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace platform
