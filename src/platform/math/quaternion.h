// Quaternion: rotations in the engine's left-handed, Y-up, Z-forward space; angles in degrees.
//
// Euler(x, y, z) rotates about z first, then x, then y (q = qy * qx * qz); eulerAngles() reports each angle
// in [0, 360). operator== is the engine rule Dot(a, b) > 0.999999 (q and −q compare unequal, as in the
// engine).
#pragma once

#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace trackway {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr float kEpsilon = 0.000001f;

  /// Identity.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Index 0..3 → x, y, z, w; out of range reads 0 and writes are discarded.
  constexpr float operator[](int i) const {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : (i == 3 ? w : 0.0f)));
  }
  float& operator[](int i) {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : (i == 3 ? w : math_detail::ScratchFloat())));
  }
  void Set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }

  /// Rotation about z, then x, then y, in degrees (q = qy * qx * qz).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  /// Euler angles in degrees of this rotation, each in [0, 360); x within [0, 90] ∪ [270, 360). At gimbal
  /// lock (x = ±90) z is reported as 0.
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

  /// Rotation by angleDeg about axis (need not be unit; a zero axis gives identity).
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  /// Angle in degrees [0, 360] and unit axis; identity gives 0 about (1, 0, 0).
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;

  /// Rotation whose forward (z) is `forward` and whose up is as close to `upwards` as possible. A zero
  /// forward gives identity; a forward parallel to upwards gives the shortest rotation from
  /// Vector3::forward() to it.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  void SetLookRotation(Vector3 view, Vector3 up = Vector3::up()) { *this = LookRotation(view, up); }
  /// Shortest rotation taking direction `from` to direction `to` (zero vectors → identity).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

  /// Spherical interpolation along the shortest path; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation along the shortest path; t clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Rotates from toward to by at most maxDegreesDelta (negative moves away, up to the opposite rotation).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  /// Angle in degrees between two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Conjugate divided by the squared norm (the conjugate for unit quaternions).
  static Quaternion Inverse(Quaternion q);
  static Quaternion Normalize(Quaternion q);
  /// Unit length; identity when the norm is (nearly) zero.
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  /// The engine's rule: unit-quaternion dot greater than 1 − 1e-6.
  static constexpr bool IsEqualUsingDot(float dot) { return dot > 1.0f - kEpsilon; }

  std::string ToString() const;
  std::string ToString(int decimals) const;
};

constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
  return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
          lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
          lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
          lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}
constexpr Quaternion& operator*=(Quaternion& lhs, Quaternion rhs) { return lhs = lhs * rhs; }

/// Rotates the point by the rotation.
constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
  float x = rotation.x * 2.0f;
  float y = rotation.y * 2.0f;
  float z = rotation.z * 2.0f;
  float xx = rotation.x * x;
  float yy = rotation.y * y;
  float zz = rotation.z * z;
  float xy = rotation.x * y;
  float xz = rotation.x * z;
  float yz = rotation.y * z;
  float wx = rotation.w * x;
  float wy = rotation.w * y;
  float wz = rotation.w * z;
  return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
          (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
          (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

/// The engine's rule: Dot(a, b) > 0.999999.
constexpr bool operator==(Quaternion a, Quaternion b) {
  return Quaternion::IsEqualUsingDot(Quaternion::Dot(a, b));
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace trackway
