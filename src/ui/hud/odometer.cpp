/*
 * Turns digit wheels to show a number, either at once with Set or over time with PrepareRoll and
 * Roll. It keeps no state: the caller holds the wheels and the rates between calls.
 */
#include "ui/hud/odometer.h"

#include <cstdint>

#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace trackway {

void Odometer::Reset(const std::vector<Ref<Transform>>& wheels) {
  for (const auto& wheel : wheels)
    if (wheel) wheel->setLocalRotation(Quaternion::identity());
}

// With four wheels, 305 gives the digits 5, 0, 3, 0 and so the angles 180, 0, 108 and 0.
void Odometer::Set(const std::vector<Ref<Transform>>& wheels, int value) {
  int rest = Mathf::Max(value, 0);
  for (const auto& wheel : wheels) {
    const int digit = rest % 10;
    rest /= 10;
    if (wheel)
      wheel->setLocalRotation(Quaternion::Euler(static_cast<float>(digit) * kDegreesPerDigit, 0.0f, 0.0f));
  }
}

std::vector<int> Odometer::PrepareRoll(int from, int added, size_t count) {
  std::vector<int> rates(count, 0);
  if (count == 0) return rates;
  // In 64 bits: the sum and the rates of a large value stay exact before they saturate.
  const std::int64_t a = from;
  const std::int64_t d = added;
  const std::int64_t t = a + d;
  // The sum equals d * 36. From 95 by 12 with three wheels the rates are 432, 36 and 36, which
  // leads to 107.
  rates[0] = Mathf::SaturateToInt(static_cast<double>((d % 10) * 36 + (d / 10) * 360));
  std::int64_t power = 1;
  for (size_t k = 1; k < count; ++k) {
    // Holds up to 10^18, so count must not exceed 19.
    power *= 10;
    rates[k] = Mathf::SaturateToInt(static_cast<double>((t / power - a / power) * 36));
  }
  return rates;
}

void Odometer::Roll(const std::vector<Ref<Transform>>& wheels, const std::vector<int>& rates, float step) {
  const size_t n = wheels.size() < rates.size() ? wheels.size() : rates.size();
  for (size_t i = 0; i < n; ++i)
    if (wheels[i] && rates[i] != 0)
      wheels[i]->Rotate(Vector3(1.0f, 0.0f, 0.0f), static_cast<float>(rates[i]) * step, Space::Self);
}

}  // namespace trackway
