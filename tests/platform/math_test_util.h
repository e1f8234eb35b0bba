// Helpers shared by the math tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace trackway::math_test {

// GoogleTest passes the source text of the three arguments before their values; the tolerance's
// text is left unnamed because it is not printed. The tolerance holds per axis, not for the
// distance, and a NaN component fails since its comparison is false.
inline ::testing::AssertionResult Near3(const char* ae, const char* be, const char*, Vector3 a, Vector3 b,
                                        float tol) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = (" << a.x << ", " << a.y << ", " << a.z << ") vs " << be
                                       << " = (" << b.x << ", " << b.y << ", " << b.z << "), tol " << tol;
}

/// Same rotation: |dot| ≈ 1 (q and −q are the same rotation).
inline ::testing::AssertionResult SameRotation(const char* ae, const char* be, const char*, Quaternion a,
                                               Quaternion b, float tol) {
  // Normalizing first makes the check ignore length. The result is the cosine of half the angle
  // between the rotations, so a tolerance of 1e-6 still accepts about 0.16 degrees.
  float d = std::fabs(Quaternion::Dot(a.normalized(), b.normalized()));
  if (d >= 1.0f - tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ae << " = (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs " << be << " = (" << b.x
         << ", " << b.y << ", " << b.z << ", " << b.w << "), |dot| = " << d;
}

inline ::testing::AssertionResult NearColor(const char* ae, const char* be, const char*, Color a, Color b,
                                            float tol) {
  if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
      std::fabs(a.a - b.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ae << " = " << a.ToString() << " vs " << be << " = " << b.ToString();
}

}  // namespace trackway::math_test

// Macro arguments split at commas inside braces, so a braced value such as (Vector3{1, 2, 3})
// needs its own parentheses. The full namespace path lets tests in other namespaces use these.
#define EXPECT_V3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::trackway::math_test::Near3, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b, tol) EXPECT_PRED_FORMAT3(::trackway::math_test::SameRotation, a, b, tol)
#define EXPECT_COLOR_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::trackway::math_test::NearColor, a, b, tol)
