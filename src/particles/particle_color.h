#pragma once
// The one conversion of a particle colour to bytes: each channel clamped to 0..1, times 255 and cut to a
// whole number (0.5 gives 127), NaN giving 0. The platform's byte colour rounds instead; every colour the
// particle framework turns into bytes goes through this one.
#include <algorithm>
#include <cstdint>

#include "platform/math/color.h"

namespace trackway {

inline std::uint8_t ParticleColorByte(float channel) {
  // NaN fails the comparison and gives 0.
  return channel > 0.0f ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f) : 0;
}

inline Color32 ParticleColor32(Color c) {
  return Color32(ParticleColorByte(c.r), ParticleColorByte(c.g), ParticleColorByte(c.b),
                 ParticleColorByte(c.a));
}

}  // namespace trackway
