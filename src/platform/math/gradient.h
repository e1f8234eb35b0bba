// Gradient: colour and alpha keys over [0, 1], as the engine's Gradient (at most 8 keys of each kind).
#pragma once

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

}  // namespace trackway
