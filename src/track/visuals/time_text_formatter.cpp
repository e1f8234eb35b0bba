/*
 * Formats a duration as minutes with hundredths or as hours, minutes and seconds. Both methods
 * turn negative, infinite and NaN input into 0 and cut fractions off without rounding.
 */
#include "track/visuals/time_text_formatter.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

namespace {
constexpr const char* kMinutesFormat = "{}:{:02}.{}";
constexpr const char* kHundredthsPadded = "{:02}";
constexpr const char* kHundredthsPlain = "{}";
constexpr const char* kHmsFormat = "{}:{:02}:{:02}";
constexpr std::int64_t kSecondsPerDay = 86400;
}  // namespace

std::string TimeTextFormatter::FormatTime(float seconds) {
  const float x = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  const std::int64_t whole = Mathf::SaturateToInt64(std::trunc(static_cast<double>(x)));
  // The hundredths come from the single-precision product, as the time is stored.
  const float scaled = x * 100.0f;
  // The remainder drops the whole seconds: 65.25 gives 6525, then 25, and the text is 1:05.25.
  // Minutes are not split into hours, so 3725 seconds read 62:05.00.
  const std::int64_t hundredths = Mathf::SaturateToInt64(std::trunc(static_cast<double>(scaled))) % 100;
  const std::string h =
      fmt::format(fmt::runtime(hundredths <= 9 ? kHundredthsPadded : kHundredthsPlain), hundredths);
  return fmt::format(fmt::runtime(kMinutesFormat), whole / 60, whole % 60, h);
}

std::string TimeTextFormatter::FormatHms(double seconds) {
  const double x = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  // The total wraps at a day, so 86400 gives 0:00:00 and 90061 leaves 3661, shown as 1:01:01.
  const std::int64_t total = Mathf::SaturateToInt64(std::trunc(x)) % kSecondsPerDay;
  return fmt::format(fmt::runtime(kHmsFormat), total / 3600, (total / 60) % 60, total % 60);
}

}  // namespace trackway
