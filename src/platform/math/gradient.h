// Gradient: colour and alpha keys over [0, 1], as the engine's Gradient (at most 8 keys of each kind).
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/math/color.h"

namespace trackway {

struct GradientColorKey {
  Color color;
  float time = 0.0f;

  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

enum class GradientMode : int { Blend = 0, Fixed = 1 };

class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  /// Default: opaque white (white at 0 and 1, alpha 1 at 0 and 1).
  std::vector<GradientColorKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
  std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
  GradientMode mode = GradientMode::Blend;

  /// Keeps the first 8 keys of each kind, clamps their times to [0, 1] and sorts them by time.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  /// Blend: linear between the keys around t, the end keys' values outside them. Fixed: the first key at or
  /// after t (the last key after the last). No colour keys → white; no alpha keys → alpha 1. Keys assigned
  /// directly are used as SetKeys would store them.
  Color Evaluate(float t) const;
  /// Whether the keys are in SetKeys' form (Evaluate checks it at every call).
  bool InKeyForm() const;
  /// Evaluate for keys known to be in SetKeys' form (InKeyForm() true), without checking them again: for
  /// loops that evaluate one gradient many times.
  Color EvaluateInKeyForm(float t) const;
};

namespace gradient_detail {

// Evaluates sorted keys: returns (index a, index b, fraction) so the value is lerp(key[a], key[b], f). Inside
// the keys the segment is found by counting the inner keys before t, without a branch per key: t falls at a
// random place for each particle of a system, which a search loop's exit branch cannot predict.
template <typename Key>
void Locate(const Key* keys, std::size_t n, float t, GradientMode mode, std::size_t& a, std::size_t& b,
            float& f) {
  f = 0.0f;
  if (t <= keys[0].time) {
    a = b = 0;
    return;
  }
  if (t >= keys[n - 1].time) {
    a = b = n - 1;
    return;
  }
  // The keys are in order, so those before t are a prefix: keys[i - 1].time < t <= keys[i].time.
  std::size_t i = 1;
  for (std::size_t k = 1; k + 1 < n; ++k) i += keys[k].time < t ? 1u : 0u;
  if (mode == GradientMode::Fixed) {
    a = b = i;
    return;
  }
  a = i - 1;
  b = i;
  float span = keys[b].time - keys[a].time;
  f = span > 0.0f ? (t - keys[a].time) / span : 1.0f;
}

// The value at t of normalised keys (what Evaluate gives once the keys are in SetKeys' form).
inline Color EvaluateKeys(const std::vector<GradientColorKey>& ck, const std::vector<GradientAlphaKey>& ak,
                          GradientMode mode, float t) {
  Color result = Color::white();
  if (!ck.empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(ck.data(), ck.size(), t, mode, a, b, f);
    const Color ca = ck[a].color, cb = ck[b].color;
    result.r = ca.r + (cb.r - ca.r) * f;
    result.g = ca.g + (cb.g - ca.g) * f;
    result.b = ca.b + (cb.b - ca.b) * f;
  }
  if (!ak.empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(ak.data(), ak.size(), t, mode, a, b, f);
    result.a = ak[a].alpha + (ak[b].alpha - ak[a].alpha) * f;
  } else {
    result.a = 1.0f;
  }
  return result;
}

}  // namespace gradient_detail

// Inline: loops evaluate it for every particle.
inline Color Gradient::EvaluateInKeyForm(float t) const {
  if (std::isnan(t)) t = 0.0f;
  return gradient_detail::EvaluateKeys(colorKeys, alphaKeys, mode, Mathf::Clamp01(t));
}

}  // namespace trackway
