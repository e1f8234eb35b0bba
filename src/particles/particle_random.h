#pragma once
// The random source of one particle system: seedable, so that a system's run is the same for the same seed
// whichever thread calculates it. Values in [0, 1) and integers in half-open ranges.
#include <cstdint>

#include "platform/math/random.h"

namespace trackway {

class ParticleRandom {
 public:
  explicit ParticleRandom(int seed = 0) : generator_(seed) {}

  void SetSeed(int seed) { generator_.InitState(seed); }
  // Uniform in [0, 1): 24 random bits.
  float NextFloat() { return static_cast<float>(generator_.NextUInt() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [min, max); min when max <= min.
  int Next(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((generator_.NextUInt() * span) >> 32));
  }

 private:
  RandomGenerator generator_;
};

}  // namespace trackway
