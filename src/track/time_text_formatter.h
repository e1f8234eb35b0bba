#pragma once
// A time in seconds as text: whole minutes, the seconds within the minute and the hundredths, as "M:SS.hh"
// (a negative or non-finite time reads as 0).
#include <string>

namespace trackway {

class TimeTextFormatter {
 public:
  static std::string FormatTime(float seconds);
};

}  // namespace trackway
