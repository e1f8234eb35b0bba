#pragma once
// Times as text: minutes, seconds and hundredths ("M:SS.hh"), and the hours, minutes and seconds of a time
// span ("H:MM:SS", a whole day dropped). A negative or non-finite time reads as 0; very long times saturate
// instead of overflowing.
#include <string>

namespace trackway {

class TimeTextFormatter {
 public:
  static std::string FormatTime(float seconds);
  static std::string FormatHms(double seconds);
};

}  // namespace trackway
