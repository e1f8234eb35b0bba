// Mathf: the engine's scalar maths helpers (all static).
//
// Semantics follow the well-known engine these names come from. Conversions from float to int saturate
// and map NaN to 0 (ARCHITECTURE §5a): use the *ToInt helpers (or SaturateToInt / TruncToInt) instead of a
// bare static_cast whenever the float came from data, a division or a save file.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace trackway {

namespace math_detail {
template <typename A, typename B>
concept MixedFloat = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
    (std::is_floating_point_v<A> || std::is_floating_point_v<B>);
}  // namespace math_detail

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  /// Smallest positive (denormal) float, as the engine's Mathf.Epsilon.
  static constexpr float Epsilon = 1.401298e-45f;

  // ---- basic ----
  static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
  /// Saturating: Abs(INT_MIN) is INT_MAX (the engine throws; we never overflow).
  static constexpr int Abs(int v) {
    return v < 0 ? (v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v) : v;
  }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  template <typename A, typename B>
  requires math_detail::MixedFloat<A, B>
  static constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  template <typename A, typename B>
  requires math_detail::MixedFloat<A, B>
  static constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
  /// Empty list → 0, as the engine.
  static constexpr float Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values)
      if (v < m) m = v;
    return m;
  }
  static constexpr int Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values)
      if (v < m) m = v;
    return m;
  }
  static constexpr float Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values)
      if (v > m) m = v;
    return m;
  }
  static constexpr int Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values)
      if (v > m) m = v;
    return m;
  }
  /// 1 for f >= 0 (including 0), −1 otherwise, as the engine.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float p) { return std::exp(p); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float p) { return static_cast<float>(std::log(double{f}) / std::log(double{p})); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  /// Round half to even (2.5 → 2, 3.5 → 4, −2.5 → −2), independent of the FP environment.
  static float Round(float f);

  // ---- saturating conversions (NaN → 0) ----
  static int SaturateToInt(double d);
  static std::int64_t SaturateToInt64(double d);
  /// Truncation toward zero, saturating, NaN → 0.
  static int TruncToInt(float f) { return SaturateToInt(static_cast<double>(f)); }
  static int FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
  static int CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
  static int RoundToInt(float f) { return SaturateToInt(static_cast<double>(Round(f))); }

  // ---- clamping and interpolation ----
  static constexpr float Clamp(float value, float min, float max) {
    if (value < min)
      value = min;
    else if (value > max)
      value = max;
    return value;
  }
  static constexpr int Clamp(int value, int min, int max) {
    if (value < min)
      value = min;
    else if (value > max)
      value = max;
    return value;
  }
  /// Mixed int/float arguments (Clamp(x, 0, 1)) resolve to the float version.
  template <typename V, typename A, typename B>
  requires(std::is_arithmetic_v<V>&& std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           (std::is_floating_point_v<V> || std::is_floating_point_v<A> ||
            std::is_floating_point_v<B>)) static constexpr float Clamp(V value, A min, B max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  }
  static constexpr float Clamp01(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
  }
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  static float LerpAngle(float a, float b, float t);
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  /// Shortest difference between two angles in degrees, in (−180, 180].
  static float DeltaAngle(float current, float target);
  /// t wrapped into [0, length].
  static float Repeat(float t, float length);
  /// t bounced between 0 and length.
  static float PingPong(float t, float length);
  /// Engine formula: t clamped, t = −2t³ + 3t², then lerp.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static float Gamma(float value, float absmax, float gamma);

  /// Critically damped spring toward target (the engine's SmoothDamp, with its overshoot guard). There is no
  /// global time in math: deltaTime is explicit. A deltaTime <= 0 leaves current and velocity unchanged.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  /// As above with maxSpeed = Infinity; the fifth argument is deltaTime.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }

  /// Engine rule: |b − a| < max(1e-6 · max(|a|, |b|), Epsilon · 8).
  static constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

  // ---- powers of two (int) ----
  /// (v & (v − 1)) == 0 as the engine (so 0 counts); negative values are not powers of two.
  static constexpr bool IsPowerOfTwo(int value) {
    if (value < 0) return false;
    auto v = static_cast<std::uint32_t>(value);
    return (v & (v - 1u)) == 0u;
  }
  /// Smallest power of two >= value; 0 for value <= 0 (as the engine for 0); saturates at 2^30.
  static constexpr int NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;
    auto v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1u);
  }
  static constexpr int ClosestPowerOfTwo(int value) {
    int next = NextPowerOfTwo(value);
    int prev = next >> 1;
    if (static_cast<std::int64_t>(value) - prev < static_cast<std::int64_t>(next) - value) return prev;
    return next;
  }

  // ---- noise and colour space ----
  /// Improved Perlin noise in 2-D, mapped to 0..1 (0.5 at integer lattice points). Deterministic.
  static float PerlinNoise(float x, float y);
  static float GammaToLinearSpace(float value);
  static float LinearToGammaSpace(float value);
};

}  // namespace trackway
