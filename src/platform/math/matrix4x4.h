// Matrix4x4: column-major 4×4 matrix as the engine's (m[col * 4 + row]); column vectors, so M · v, and
// A * B applies B first. TRS builds translation · rotation · scale.
#pragma once

#include <array>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace trackway {

struct Matrix4x4 {
  /// Column-major storage: m[col * 4 + row]. Zero-initialised.
  std::array<float, 16> m{};

  constexpr Matrix4x4() = default;
  /// From four columns.
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  /// Element at (row, col); out-of-range indices read 0 and writes are discarded.
  constexpr float operator()(int row, int col) const {
    return (row >= 0 && row < 4 && col >= 0 && col < 4) ? m[static_cast<std::size_t>(col * 4 + row)] : 0.0f;
  }
  float& operator()(int row, int col) {
    return (row >= 0 && row < 4 && col >= 0 && col < 4) ? m[static_cast<std::size_t>(col * 4 + row)]
                                                        : math_detail::ScratchFloat();
  }
  /// Element by column-major index (row + col * 4), as the engine's indexer.
  constexpr float operator[](int index) const {
    return (index >= 0 && index < 16) ? m[static_cast<std::size_t>(index)] : 0.0f;
  }
  float& operator[](int index) {
    return (index >= 0 && index < 16) ? m[static_cast<std::size_t>(index)] : math_detail::ScratchFloat();
  }

  Vector4 GetColumn(int index) const {
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
  }
  Vector4 GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
  }
  void SetColumn(int index, Vector4 c) {
    (*this)(0, index) = c.x;
    (*this)(1, index) = c.y;
    (*this)(2, index) = c.z;
    (*this)(3, index) = c.w;
  }
  void SetRow(int index, Vector4 r) {
    (*this)(index, 0) = r.x;
    (*this)(index, 1) = r.y;
    (*this)(index, 2) = r.z;
    (*this)(index, 3) = r.w;
  }
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
  void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 v);
  /// TRS(from, LookRotation(to − from, up), one).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  /// OpenGL-style projection, fov in degrees.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);

  /// Inverse; the zero matrix when this matrix is singular.
  Matrix4x4 inverse() const;
  static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
  Matrix4x4 transpose() const;
  static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
  float determinant() const;
  bool isIdentity() const;
  /// Rotation part (scale removed).
  Quaternion rotation() const;
  /// Lengths of the first three columns (signs lost), as the engine's lossyScale approximates.
  Vector3 lossyScale() const;
  /// True when the matrix is a translation·rotation·scale without shear or projection.
  bool ValidTRS() const;

  /// Full projective transform of a point (divides by w).
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Affine transform of a point (ignores the projective row).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Transforms a direction (no translation).
  Vector3 MultiplyVector(Vector3 v) const;

  std::string ToString() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Column-wise Vector4 equality (engine tolerance).
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace trackway
