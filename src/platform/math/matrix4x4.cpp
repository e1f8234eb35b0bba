/*
 * Builds transform and projection matrices, takes them apart again, and applies them to points,
 * directions and four-component vectors. Pose building runs through Rotate: TRS scales and offsets
 * its result, and LookAt hands TRS a rotation made by Quaternion::LookRotation, the same call that
 * rotation() uses to go back from matrix to quaternion. The projections assume a camera looking
 * down −z and map depth to [−1, 1]. Most code addresses elements as (row, col), while inverse and
 * determinant index the flat column-major array directly. No state is kept between calls, and each
 * method defined here leaves its operands unchanged.
 */
#include "platform/math/matrix4x4.h"

#include "platform/math/math_format.h"

namespace trackway {

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Multiplying whole columns is what R · S works out to, so no matrix product is needed. With no
  // rotation, s.x = 2 and pos.x = 5, the point x = 1 lands on 2 · 1 + 5 = 7.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = pos.x;
  r(1, 3) = pos.y;
  r(2, 3) = pos.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 r = identity();
  r(0, 3) = v.x;
  r(1, 3) = v.y;
  r(2, 3) = v.z;
  return r;
}

// Expects a unit quaternion and does not normalise, so another length yields a matrix that is not
// a pure rotation; all zeros happens to yield identity. For 90° about y, q is about (0, 0.7071, 0,
// 0.7071), so yy and wy are 1 and column 2 becomes (1, 0, 0): +z turns onto +x.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The factor 2 of the standard formula is folded in here, so xx below means 2·x², xy means
  // 2·x·y, and so on.
  float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 r;
  r(0, 0) = 1.0f - (yy + zz);
  r(1, 0) = xy + wz;
  r(2, 0) = xz - wy;
  r(3, 0) = 0.0f;
  r(0, 1) = xy - wz;
  r(1, 1) = 1.0f - (xx + zz);
  r(2, 1) = yz + wx;
  r(3, 1) = 0.0f;
  r(0, 2) = xz + wy;
  r(1, 2) = yz - wx;
  r(2, 2) = 1.0f - (xx + yy);
  r(3, 2) = 0.0f;
  r(0, 3) = 0.0f;
  r(1, 3) = 0.0f;
  r(2, 3) = 0.0f;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  // A default matrix is all zeros, so only the diagonal has to be written.
  Matrix4x4 r;
  r(0, 0) = v.x;
  r(1, 1) = v.y;
  r(2, 2) = v.z;
  r(3, 3) = 1.0f;
  return r;
}

// Gives the pose of an object standing at `from` with its +z axis towards `to`. It is not a view
// matrix; that would be the inverse, with z negated for the projections below. If the two points
// coincide, LookRotation returns identity and only the translation remains.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// The field of view is vertical: y is scaled by the cotangent of half the angle, and x
// additionally divided by aspect. Needs a non-zero aspect and zNear different from zFar.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  float cotangent = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  float deltaZ = zNear - zFar;
  Matrix4x4 r;
  r(0, 0) = cotangent / aspect;
  r(1, 1) = cotangent;
  // With zNear = 1 and zFar = 3 these two terms are −2 and −3. A point at z = −1 gets clip z = −1
  // and w = 1, hence depth −1; one at z = −3 gets 3 and w = 3, hence depth 1.
  r(2, 2) = (zFar + zNear) / deltaZ;
  r(2, 3) = 2.0f * zNear * zFar / deltaZ;
  // Copies −z into w for the perspective divide. Element (3, 3) must stay 0 for that, which is why
  // r does not start from identity.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  // Starting from identity keeps the bottom row at (0, 0, 0, 1), so w stays 1 and no divide is
  // needed. For left = 0 and right = 10, x is scaled by 0.2 and shifted by −1, taking 0 to −1 and
  // 10 to 1. Opposite bounds must differ on each axis.
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f * zNear / (right - left);
  r(1, 1) = 2.0f * zNear / (top - bottom);
  // These off-centre terms sit in the z column, so after the divide by −z they become a constant
  // shift. Symmetric bounds make them 0, leaving the same form as Perspective.
  r(0, 2) = (right + left) / (right - left);
  r(1, 2) = (top + bottom) / (top - bottom);
  r(2, 2) = -(zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = -1.0f;
  return r;
}

// Computes the adjugate from 3×3 cofactors and divides it by the determinant. Working in double
// limits the cancellation error of the many signed products.
Matrix4x4 Matrix4x4::inverse() const {
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[static_cast<std::size_t>(i)];
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the cofactors: row 0 of the adjugate (indices 0, 4, 8, 12) times column 0 of this
  // matrix.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact zero counts as singular, so a nearly singular matrix still gets an inverse, with
  // very large elements. The finite check also sends NaN or infinite input to the zero matrix.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[static_cast<std::size_t>(i)] = static_cast<float>(inv[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

// Laplace expansion over 2×2 minors: the s terms come from rows 0 and 1, the c terms from rows 2
// and 3, and each s is paired with the c of the two remaining columns. For a diagonal of 2, 3, 4,
// 1 only s0 = 6 and c5 = 4 survive, giving 24.
float Matrix4x4::determinant() const {
  const auto& a = m;
  // Widening before the multiplication matters: the product of two floats fits a double without
  // rounding.
  double s0 = double{a[0]} * a[5] - double{a[4]} * a[1];
  double s1 = double{a[0]} * a[9] - double{a[8]} * a[1];
  double s2 = double{a[0]} * a[13] - double{a[12]} * a[1];
  double s3 = double{a[4]} * a[9] - double{a[8]} * a[5];
  double s4 = double{a[4]} * a[13] - double{a[12]} * a[5];
  double s5 = double{a[8]} * a[13] - double{a[12]} * a[9];
  double c5 = double{a[10]} * a[15] - double{a[14]} * a[11];
  double c4 = double{a[6]} * a[15] - double{a[14]} * a[7];
  double c3 = double{a[6]} * a[11] - double{a[10]} * a[7];
  double c2 = double{a[2]} * a[15] - double{a[14]} * a[3];
  double c1 = double{a[2]} * a[11] - double{a[10]} * a[3];
  double c0 = double{a[2]} * a[7] - double{a[6]} * a[3];
  return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

// Compares exactly, element by element, so a matrix with slight rounding noise is not identity
// here.
bool Matrix4x4::isIdentity() const {
  Matrix4x4 id = identity();
  for (std::size_t i = 0; i < 16; ++i)
    if (m[i] != id.m[i]) return false;
  return true;
}

// LookRotation normalises its inputs, which strips positive scale. Column 0 is never read, so a
// mirrored x axis leaves no trace in the result.
Quaternion Matrix4x4::rotation() const {
  Vector3 forward{(*this)(0, 2), (*this)(1, 2), (*this)(2, 2)};
  Vector3 up{(*this)(0, 1), (*this)(1, 1), (*this)(2, 1)};
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
  return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

bool Matrix4x4::ValidTRS() const {
  if ((*this)(3, 0) != 0.0f || (*this)(3, 1) != 0.0f || (*this)(3, 2) != 0.0f || (*this)(3, 3) != 1.0f)
    return false;
  Vector3 c0 = GetColumn(0).xyz(), c1 = GetColumn(1).xyz(), c2 = GetColumn(2).xyz();
  float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
  // Rejects collapsed axes before their lengths are used as divisors below.
  if (l0 < Vector3::kEpsilon || l1 < Vector3::kEpsilon || l2 < Vector3::kEpsilon) return false;
  constexpr float tol = 1e-4f;
  // Dividing by the lengths turns each dot product into a cosine, making the tolerance independent
  // of scale. Columns (1, 0, 0) and (1, 1, 0) give about 0.707 and fail as shear. Mirrored axes
  // pass, since handedness is not tested.
  return Mathf::Abs(Vector3::Dot(c0, c1) / (l0 * l1)) < tol &&
         Mathf::Abs(Vector3::Dot(c0, c2) / (l0 * l2)) < tol &&
         Mathf::Abs(Vector3::Dot(c1, c2) / (l1 * l2)) < tol;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const auto& a = *this;
  Vector3 r{a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  // w must not come out as 0. Under Perspective it equals −z, so points in the camera's own plane
  // z = 0 cannot be projected.
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  w = 1.0f / w;
  return {r.x * w, r.y * w, r.z * w};
}

// Matches MultiplyPoint only when the bottom row is (0, 0, 0, 1), as TRS produces.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const auto& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Scale still applies, so a unit vector need not stay unit. Surface normals under non-uniform
// scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const auto& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

std::string Matrix4x4::ToString() const {
  std::string s;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      s += FormatFloatFixed((*this)(row, col), 5);
      // The last row also ends in a newline.
      s += col < 3 ? "\t" : "\n";
    }
  }
  return s;
}

// Order matters: Translate by 5 times Scale by 2 takes x = 1 to 7, while the swapped product takes
// it to 12.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) =
          a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
  return r;
}

// v.w weights the translation column: 1 moves the vector as a point, 0 leaves it a direction. The
// result is not divided by its w.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  return true;
}

}  // namespace trackway
