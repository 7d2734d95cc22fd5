#pragma once

#include <string>

namespace platform {

// The "00:00" numeric pattern of timer texts: rounded to a whole number (halves away from zero),
// at least four digits, a colon before the last two. 45 -> "00:45", 9.6 -> "00:10", 125 -> "01:25".
// A negative value keeps its minus sign once it rounds to a non-zero number.
std::string FormatTimer(double seconds);

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as the loading label does.
double RoundHalfEven(double value);

}  // namespace platform
