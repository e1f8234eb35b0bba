#pragma once
// The wall clock, read through a source that tests can replace (so that anything seeded or keyed by the
// time of day is testable).
#include <cstdint>
#include <functional>

namespace trackway {

class DateTime {
 public:
  // Local time in ticks of 100 ns since 0001-01-01 00:00 (the engine's DateTime.Now.Ticks).
  using Source = std::function<std::int64_t()>;

  static std::int64_t NowTicks();
  // Replaces the clock; an empty source restores the system clock.
  static void SetSource(Source source);
  // The system clock's local ticks.
  static std::int64_t SystemTicks();
};

}  // namespace trackway
