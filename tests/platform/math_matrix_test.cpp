/*
 * Checks the 4x4 matrix by building it from position, rotation and scale and confirming that its
 * inverse, its transforms and its decomposition agree with the same work done on vectors and
 * quaternions. The rows of kCases run through both the inverse and the transform test. Comparisons
 * go cell by cell through NearMatrix, which reports the first differing row and column with both
 * matrices.
 */
#include <gtest/gtest.h>

#include "math_test_util.h"

namespace trackway {
namespace {

::testing::AssertionResult NearMatrix(const char* ae, const char* be, const char*, const Matrix4x4& a,
                                      const Matrix4x4& b, float tol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a(r, c) - b(r, c)) > tol)
        return ::testing::AssertionFailure()
               << ae << " vs " << be << " differ at (" << r << ", " << c << "):\n"
               << a.ToString() << "vs\n"
               << b.ToString();
  return ::testing::AssertionSuccess();
}
// The predicate-format macro passes the source text of each argument before the values, which is
// why NearMatrix takes three strings first.
#define EXPECT_MATRIX_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(NearMatrix, a, b, tol)

struct TRSCase {
  Vector3 pos;
  Vector3 euler;
  Vector3 scale;
};

// The rows include a pitch of 89 degrees, just short of vertical, with a far translation and
// uneven scales. The last row mirrors x, which makes the determinant negative.
const TRSCase kCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},          {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 10, 0.5f}, {30, -45, 60}, {2, 3, 4}}, {{100, -200, 300}, {89, 1, -179}, {0.5f, 0.25f, 8}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 2, 1}},
};

TEST(Matrix4x4TRS, TimesInverseIsIdentity) {
  for (const auto& c : kCases) {
    Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
    // The error grows with the translation: a position about 374 units long allows roughly 0.0038.
    const float tol = 1e-5f * (10.0f + c.pos.magnitude());  // float precision of the translation
    EXPECT_MATRIX_NEAR(m * m.inverse(), Matrix4x4::identity(), tol);
    EXPECT_MATRIX_NEAR(m.inverse() * m, Matrix4x4::identity(), tol);
  }
}

TEST(Matrix4x4TRS, TransformsPointsAsTranslateRotateScale) {
  for (const auto& c : kCases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
    const Vector3 p{1, -2, 3};
    EXPECT_V3_NEAR(m.MultiplyPoint(p), c.pos + q * Vector3::Scale(c.scale, p), 1e-3f);
    EXPECT_V3_NEAR(m.MultiplyPoint3x4(p), c.pos + q * Vector3::Scale(c.scale, p), 1e-3f);
    // Vectors are directions, so the translation drops out here.
    EXPECT_V3_NEAR(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-3f);
    // The rightmost factor applies first: scale, then rotate, then translate. Another order would
    // also scale or turn the translation.
    EXPECT_MATRIX_NEAR(m, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale),
                       1e-4f);
    EXPECT_V3_NEAR(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f);
  }
}

TEST(Matrix4x4Layout, ColumnMajorWithRowColAccess) {
  Matrix4x4 m = Matrix4x4::TRS({7, 8, 9}, Quaternion::identity(), Vector3::one());
  EXPECT_EQ(m(0, 3), 7.0f);
  EXPECT_EQ(m(1, 3), 8.0f);
  EXPECT_EQ(m(2, 3), 9.0f);
  EXPECT_EQ(m.m[12], 7.0f);  // column 3, row 0
  // The flat index is column * 4 + row, so 13 is column 3, row 1.
  EXPECT_EQ(m[13], 8.0f);
  EXPECT_EQ(m.GetColumn(3), (Vector4{7, 8, 9, 1}));
  EXPECT_EQ(m.GetRow(0), (Vector4{1, 0, 0, 7}));
  EXPECT_EQ(m.GetPosition(), (Vector3{7, 8, 9}));
  m.SetColumn(1, {1, 2, 3, 4});
  EXPECT_EQ(m(2, 1), 3.0f);
  // Overwrites the 4 that SetColumn left at (3, 1).
  m.SetRow(3, {0, 0, 0, 1});
  EXPECT_EQ(m(3, 1), 0.0f);
  EXPECT_EQ(m(4, 0), 0.0f);  // out of range reads 0
  EXPECT_EQ(m.transpose().transpose(), m);
  EXPECT_EQ(m.transpose()(3, 0), 7.0f);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(m.isIdentity());
}

TEST(Matrix4x4Ops, DeterminantSingularProjectionDecomposition) {
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
  EXPECT_FLOAT_EQ(Matrix4x4::identity().determinant(), 1.0f);
  // A zero scale has no inverse, and the zero matrix is the answer instead of a division by a zero
  // determinant.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
  Matrix4x4 p = Matrix4x4::identity();
  // This makes w equal 2 for points. MultiplyPoint divides by it, turning (2, 4, 6) into (1, 2,
  // 3), while MultiplyPoint3x4 ignores the bottom row.
  p(3, 3) = 2.0f;
  EXPECT_V3_NEAR(p.MultiplyPoint({2, 4, 6}), (Vector3{1, 2, 3}), 1e-6f);
  EXPECT_V3_NEAR(p.MultiplyPoint3x4({2, 4, 6}), (Vector3{2, 4, 6}), 1e-6f);
  Quaternion q = Quaternion::Euler(20, 40, 60);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
  EXPECT_SAME_ROTATION(m.rotation(), q, 1e-5f);
  EXPECT_V3_NEAR(m.lossyScale(), (Vector3{2, 3, 4}), 1e-4f);
  EXPECT_TRUE(m.ValidTRS());
  Matrix4x4 persp = Matrix4x4::Perspective(90, 1, 1, 100);
  // The projection looks along negative z and maps the near plane at 1 to -1 and the far plane at
  // 100 to +1.
  Vector3 onNear = persp.MultiplyPoint({0, 0, -1});
  EXPECT_NEAR(onNear.z, -1.0f, 1e-5f);
  Vector3 onFar = persp.MultiplyPoint({0, 0, -100});
  EXPECT_NEAR(onFar.z, 1.0f, 1e-4f);
  Vector4 v = m * Vector4{1, 0, 0, 1};
  EXPECT_V3_NEAR(v.xyz(), m.MultiplyPoint({1, 0, 0}), 1e-5f);
  // The matrix turns forward towards the target, as for placing an object; a view matrix would be
  // the inverse and give left here.
  EXPECT_V3_NEAR(Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::up()).MultiplyVector(Vector3::forward()),
                 Vector3::right(), 1e-5f);
}

}  // namespace
}  // namespace trackway
