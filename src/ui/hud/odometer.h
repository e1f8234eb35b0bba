#pragma once
// The digit wheels of the HUD's counters and the results tallies: wheel 0 shows the ones digit, wheel 1 the
// tens and so on, digit d at a rotation of d * 36 degrees about the wheel's x axis. A roll turns every wheel
// by its own rate for one second, so that each passes the digits between the old and the new value.
#include <vector>

#include "platform/core/object.h"

namespace trackway {

class Transform;

class Odometer {
 public:
  static constexpr float kDegreesPerDigit = 36.0f;

  // Every wheel to digit 0.
  static void Reset(const std::vector<Ref<Transform>>& wheels);
  // The wheels to the decimal digits of value, ones first; wheels beyond the value's digits show 0 and digits
  // beyond the last wheel are not shown. A negative value shows 0.
  static void Set(const std::vector<Ref<Transform>>& wheels, int value);
  // The degrees per second of each of count wheels for a roll from `from` by `added` in one second: the ones
  // wheel turns `added` digit positions, wheel k the change of the value's digits from position k up.
  static std::vector<int> PrepareRoll(int from, int added, size_t count);
  // Turns every wheel with a rate other than 0 by rate * step degrees about its own x axis.
  static void Roll(const std::vector<Ref<Transform>>& wheels, const std::vector<int>& rates, float step);
};

}  // namespace trackway
