// Vector2: 2-D vector, engine semantics (tolerant ==, normalized() zero for tiny vectors).
#pragma once

#include <cmath>
#include <string>

#include "platform/math/mathf.h"

namespace trackway {

namespace math_detail {
/// Target for out-of-range writes through operator[] (the write is discarded, nothing is corrupted).
inline float& ScratchFloat() {
  // One slot per thread, so discarded writes on different threads do not race.
  thread_local float scratch = 0.0f;
  // Clearing on each call makes a read after a discarded write give 0: after v[5] = 3, v[5] still
  // reads 0.
  scratch = 0.0f;
  return scratch;
}
}  // namespace math_detail

struct Vector3;

// A plain pair of floats passed by value. Comparison with == is tolerant, so code that needs
// bitwise or exact equality must compare x and y itself.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Length at or below which normalized() gives zero; its square is the bound used by operator==.
  static constexpr float kEpsilon = 0.00001f;
  // Bound for the product of two lengths in Angle, hence far smaller than kEpsilon: short vectors
  // still have a measurable angle.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

  /// Index 0 → x, 1 → y; out of range reads 0 and writes are discarded.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : 0.0f); }
  // Non-const vectors use this overload for reads too, which is why the scratch value has to be
  // zero when it is handed out.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : math_detail::ScratchFloat()); }

  // Avoids the square root, which is enough for comparing lengths against a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  Vector2 normalized() const {
    float mag = magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). The threshold also keeps the division away from
    // zero.
    if (mag > kEpsilon) return {x / mag, y / mag};
    return zero();
  }
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny) {
    x = nx;
    y = ny;
  }
  /// Engine text form: "(x.x, y.y)" with one decimal, invariant.
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Holds the result between a and b: from 0 to 10 with t = 1.5 this gives 10, where
    // LerpUnclamped gives 15.
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    float tx = target.x - current.x, ty = target.y - current.y;
    float sq = tx * tx + ty * ty;
    // Squaring would hide the sign of a negative step, so it is tested separately; such a step
    // moves away from target. Equal points return here before the division by dist. From (0, 0) to
    // (3, 4), a step of 1 gives (0.6, 0.8), and a step of 5 or more gives target exactly.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return {current.x + tx / dist * maxDistanceDelta, current.y + ty / dist * maxDistanceDelta};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
  static constexpr Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Expects inNormal at unit length, since nothing here normalises it. (1, -1) against (0, 1)
    // has dot -1, so factor is 2 and the result is (1, 1).
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Past this test sq is greater than zero, so mag can be divided by. (3, 4) limited to 2
    // becomes (1.2, 1.6).
    if (sq > maxLength * maxLength) {
      float mag = std::sqrt(sq);
      return {v.x / mag * maxLength, v.y / mag * maxLength};
    }
    return v;
  }
  /// Unsigned angle in degrees.
  static float Angle(Vector2 from, Vector2 to);
  /// Signed angle in degrees, positive counter-clockwise.
  static float SignedAngle(Vector2 from, Vector2 to);
  // currentVelocity is both input and output: keep one variable per smoothed value and pass it
  // again on the next step, or the motion loses its momentum.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  /// maxSpeed = Infinity; the fifth argument is deltaTime.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float deltaTime) {
    // An infinite speed makes the distance limit infinite, so the clamp in the full overload does
    // not fire.
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
  }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
// Multiplies component by component, as Scale does: (2, 3) * (4, 5) is (8, 15). Use Dot for the
// scalar product.
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
constexpr Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
/// Engine tolerance: squared length of the difference < 1e-5².
constexpr bool operator==(Vector2 a, Vector2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // Tolerance is not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, but the
  // first and last differ. A NaN difference compares false, so positiveInfinity() does not equal
  // itself.
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace trackway
