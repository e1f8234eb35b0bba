/*
 * Formats a time in seconds by rounding down to whole hundredths once and splitting that integer,
 * so the parts agree: 75.5 gives 7550 and "1:15.50".
 */
#include "track/time_text_formatter.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

std::string TimeTextFormatter::FormatTime(float seconds) {
  const double s = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
  const int64_t hundredths = Mathf::SaturateToInt64(std::floor(s * 100.0));
  return fmt::format("{}:{:02}.{:02}", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
}

}  // namespace trackway
