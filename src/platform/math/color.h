// Color (float RGBA, alpha defaults to 1) and Color32 (8-bit RGBA), with the engine's named colours.
#pragma once

#include <cstdint>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/math/mathf.h"
#include "platform/math/vector4.h"

namespace trackway {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  /// (0, 0, 0, 0), as the engine's default(Color).
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  /// The engine's yellow is (1, 0.92, 0.016, 1), i.e. (255, 235, 4) / 255.
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  constexpr float operator[](int i) const {
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : (i == 3 ? a : 0.0f)));
  }
  float& operator[](int i) {
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : (i == 3 ? a : math_detail::ScratchFloat())));
  }

  /// 0.299 r + 0.587 g + 0.114 b.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  /// sRGB → linear per channel (alpha unchanged).
  Color linear() const;
  /// linear → sRGB per channel (alpha unchanged).
  Color gamma() const;

  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  /// t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

  /// H, S, V in [0, 1] (H wraps at 1); with hdr false the result is clamped to [0, 1].
  static Color HSVToRGB(float H, float S, float V, bool hdr = true);
  static void RGBToHSV(Color rgb, float& H, float& S, float& V);

  /// "RGBA(r, g, b, a)" with three decimals, invariant.
  std::string ToString() const;
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
constexpr Color& operator+=(Color& x, Color y) { return x = x + y; }
constexpr Color& operator-=(Color& x, Color y) { return x = x - y; }
constexpr Color& operator*=(Color& x, Color y) { return x = x * y; }
constexpr Color& operator*=(Color& x, float d) { return x = x * d; }
constexpr Color& operator/=(Color& x, float d) { return x = x / d; }
/// As the engine: equal when the RGBA vectors are equal within Vector4 tolerance.
constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

namespace math_detail {
// Each of four channels: round(clamp01(v) · 255) (half to even), NaN → 0, without a branch: colours are
// converted for every particle of every step. The clamp's comparisons send NaN to 0 (a > b ? a : b is false
// for NaN); adding and taking away 2^23 rounds 0 <= x <= 255 to a whole number in the current rounding mode
// (half to even by default, as Mathf::RoundToInt does), as std::nearbyint would, without its library call.
// With SSE2 the four channels go at once, lane by lane the same operations.
inline std::uint32_t ColorToBytes(Color c) {
  constexpr float kWhole = 8388608.0f;
  const float rgba[4] = {c.r, c.g, c.b, c.a};
#if defined(__SSE2__)
  __m128 x = _mm_mul_ps(_mm_loadu_ps(rgba), _mm_set1_ps(255.0f));
  x = _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  x = _mm_sub_ps(_mm_add_ps(x, _mm_set1_ps(kWhole)), _mm_set1_ps(kWhole));
  const __m128i words = _mm_cvttps_epi32(x);
  const __m128i halves = _mm_packs_epi32(words, words);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
#else
  std::uint32_t bytes = 0;
  for (int k = 0; k < 4; ++k) {
    const float x = rgba[k] * 255.0f;
    const float low = x > 0.0f ? x : 0.0f;
    const float clamped = low < 255.0f ? low : 255.0f;
    bytes |= static_cast<std::uint32_t>(static_cast<std::uint8_t>((clamped + kWhole) - kWhole)) << (8 * k);
  }
  return bytes;
#endif
}
}  // namespace math_detail

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel: round(clamp01(c) · 255) (half to even), NaN → 0.
  explicit Color32(Color c) {
    const std::uint32_t bytes = math_detail::ColorToBytes(c);
    r = static_cast<std::uint8_t>(bytes);
    g = static_cast<std::uint8_t>(bytes >> 8);
    b = static_cast<std::uint8_t>(bytes >> 16);
    a = static_cast<std::uint8_t>(bytes >> 24);
  }
  explicit constexpr operator Color() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
  constexpr Color ToColor() const { return static_cast<Color>(*this); }
  static Color32 FromColor(Color c) { return Color32(c); }

  /// Per-channel lerp with t clamped; channels truncate as the engine's byte casts.
  static Color32 Lerp(Color32 x, Color32 y, float t);
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

  std::string ToString() const;
};

constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

}  // namespace trackway
