// Vector4: 4-D vector (homogeneous points, shader-style parameters).
#pragma once

#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway {

// Constructors given fewer than four components fill the rest with 0, so w must be passed where a
// homogeneous point needs 1.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // The length at or below which normalized() gives zero; operator== compares against its square.
  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
  explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  explicit constexpr Vector4(Vector2 v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}
  // Drops w without dividing by it, so a homogeneous point whose w is not 1 must be divided first.
  explicit constexpr operator Vector3() const { return {x, y, z}; }
  explicit constexpr operator Vector2() const { return {x, y}; }
  constexpr Vector3 xyz() const { return {x, y, z}; }

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Vector4 positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector4 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
            Mathf::NegativeInfinity};
  }

  constexpr float operator[](int i) const {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : (i == 3 ? w : 0.0f)));
  }
  // An index outside 0 to 3 gives a scratch float outside the vector, so such a write leaves the
  // components as they were; the const form reads 0 there.
  float& operator[](int i) {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : (i == 3 ? w : math_detail::ScratchFloat())));
  }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Divides by the length: (3, 0, 4, 0) has length 5 and becomes (0.6, 0, 0.8, 0). A length of
  // kEpsilon or less gives the zero vector, so callers cannot count on a unit result.
  Vector4 normalized() const {
    float mag = magnitude();
    if (mag > kEpsilon) return {x / mag, y / mag, z / mag, w / mag};
    return zero();
  }
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b) {
    Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    return d.magnitude();
  }
  // t is not limited: between components 0 and 10, t = 1.5 gives 15.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // From the origin towards (3, 4, 0, 0) with a delta of 2, the distance is 5, k is 0.4 and the
  // result is (1.2, 1.6, 0, 0). A negative delta makes k negative and moves away from the target.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 d{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
    float sq = d.sqrMagnitude();
    // Returning target itself lands exactly on it, without rounding. The sign test is needed
    // because squaring would make a delta of -5 look like a reach of 5, and the zero test keeps
    // dist from being a zero divisor.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    float k = maxDistanceDelta / dist;
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k, current.w + d.w * k};
  }
  // b need not have unit length, as dividing by Dot(b, b) takes its length out: (2, 3, 0, 0) onto
  // (4, 0, 0, 0) gives k = 8 / 16 and the result (2, 0, 0, 0).
  static Vector4 Project(Vector4 a, Vector4 b) {
    float sq = Dot(b, b);
    if (sq < Mathf::Epsilon) return zero();
    float k = Dot(a, b) / sq;
    return {b.x * k, b.y * k, b.z * k, b.w * k};
  }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
constexpr Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
/// Engine tolerance: squared length of the difference < 1e-5².
constexpr bool operator==(Vector4 a, Vector4 b) {
  Vector4 d = a - b;
  // Equality within a tolerance does not chain: a == b and b == c can hold while a == c does not.
  return d.sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace trackway
