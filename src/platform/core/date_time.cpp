/*
 * Gives local time in ticks, from a replaceable function if one is set, otherwise from the system
 * clock shifted by the zone's offset.
 */
#include "platform/core/date_time.h"

#include <chrono>
#include <ctime>

namespace trackway {

namespace {

DateTime::Source& CurrentSource() {
  // Built on first use, so static initializers in other files can already call it.
  static DateTime::Source source;
  return source;
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

std::int64_t DateTime::SystemTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::int64_t micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
  std::tm local{};
  const long offset = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
  // One microsecond is 10 ticks; an offset of 3600 s adds 36,000,000,000. A failed conversion
  // leaves UTC.
  return kUnixEpochTicks + micros * 10 + static_cast<std::int64_t>(offset) * kTicksPerSecond;
}

std::int64_t DateTime::NowTicks() {
  const Source& source = CurrentSource();
  return source ? source() : SystemTicks();
}

void DateTime::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace trackway
