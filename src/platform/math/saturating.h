#pragma once
// Integer arithmetic held to the int range: counters and balances stop at the bound instead of wrapping.
#include <cstdint>
#include <limits>

namespace trackway {

// a + b, clamped to [INT_MIN, INT_MAX].
constexpr int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace trackway
