/*
 * Pins down the behaviour of the vector types and of their text form: equality, arithmetic,
 * interpolation, angles, damping and number formatting. Most expected values are small enough to
 * work out by hand. EXPECT_EQ on vectors goes through their operator==, which for Vector3 and
 * Vector2 is shown here to accept tiny differences, so it is not a bitwise check; results with
 * larger rounding error use EXPECT_V3_NEAR or EXPECT_NEAR with a stated tolerance. The damping
 * tests feed position and velocity back into the next call, so the order of steps matters there.
 */
#include <gtest/gtest.h>

#include "math_test_util.h"

namespace trackway {
namespace {

// Equality compares the squared length of the difference with kEpsilon squared. One axis off by
// 9e-6 gives 8.1e-11 and passes, while 2e-5 gives 4e-10 and fails.
TEST(Vector3Equality, WithinTheEngineTolerance) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(a == (Vector3{1.0f + 5e-6f, 2.0f, 3.0f}));
  EXPECT_TRUE(a == (Vector3{1.0f, 2.0f - 9e-6f, 3.0f}));
  EXPECT_FALSE(a == (Vector3{1.0f + 2e-5f, 2.0f, 3.0f}));
  EXPECT_TRUE(a != (Vector3{1.0f, 2.0f, 3.001f}));
  // 7e-6 on each axis: squared length 1.47e-10 ≥ 1e-10
  EXPECT_FALSE(Vector3::zero() == (Vector3{7e-6f, 7e-6f, 7e-6f}));
  // 5e-6 on each axis adds up to 7.5e-11, still under the limit.
  EXPECT_TRUE(Vector3::zero() == (Vector3{5e-6f, 5e-6f, 5e-6f}));
  // The square is taken in float and lands just below 1e-10, so the literal is the rounded
  // product.
  EXPECT_EQ(Vector3::kEpsilon * Vector3::kEpsilon, 9.99999944e-11f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A comparison with NaN is false, so such a vector does not even equal itself.
  EXPECT_FALSE((Vector3{nan, 0, 0}) == (Vector3{nan, 0, 0}));
}

TEST(Vector3Basics, ConstantsAndOperators) {
  EXPECT_EQ(Vector3::up(), (Vector3{0, 1, 0}));
  EXPECT_EQ(Vector3::down(), -Vector3::up());
  EXPECT_EQ(Vector3::left(), -Vector3::right());
  EXPECT_EQ(Vector3::back(), -Vector3::forward());
  EXPECT_EQ(Vector3::one() * 2.0f, (Vector3{2, 2, 2}));
  EXPECT_EQ(2.0f * Vector3::one(), (Vector3{2, 2, 2}));
  EXPECT_EQ((Vector3{2, 4, 6}) / 2.0f, (Vector3{1, 2, 3}));
  EXPECT_EQ((Vector3{1, 2, 3}) + (Vector3{1, 1, 1}), (Vector3{2, 3, 4}));
  EXPECT_EQ((Vector3{1, 2, 3}) - (Vector3{1, 1, 1}), (Vector3{0, 1, 2}));
  Vector3 v{1, 2, 3};
  v += Vector3::one();
  v *= 2.0f;
  EXPECT_EQ(v, (Vector3{4, 6, 8}));
  EXPECT_EQ(v[0], 4.0f);
  EXPECT_EQ(v[2], 8.0f);
  const Vector3 cv = v;
  // Reading goes through a const copy and writing through the mutable vector, so both forms of the
  // index operator meet a bad index.
  EXPECT_EQ(cv[3], 0.0f);  // out of range reads 0
  v[7] = 99.0f;            // out of range writes are dropped
  EXPECT_EQ(v, (Vector3{4, 6, 8}));
}

TEST(Vector3Length, MagnitudeAndNormalized) {
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).magnitude(), 5.0f);
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).sqrMagnitude(), 25.0f);
  EXPECT_V3_NEAR((Vector3{3, 4, 0}).normalized(), (Vector3{0.6f, 0.8f, 0}), 1e-6f);
  // Below a minimum length the result is zero rather than a unit vector built from rounding noise.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  Vector3 v{0, 0, 7};
  v.Normalize();
  EXPECT_EQ(v, Vector3::forward());
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3Products, DotAndCrossInTheLeftHandedBasis) {
  // These three products are cyclic: right, up, forward. Swapping the operands of any one flips
  // its sign.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), (Vector3{1, 4, 3}));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 3}), (Vector3{2, 5, 3}));
}

TEST(Vector3Interpolation, LerpClampsTAndMoveTowardsStops) {
  const Vector3 a{0, 0, 0}, b{10, 20, -10};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{5, 10, -5}));
  // Lerp clamps t to 0..1, so 2 gives b; LerpUnclamped with the same t goes on to twice b.
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{20, 40, -20}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), (Vector3{3, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), (Vector3{1, 0, 0}));
  // With no distance left, dividing by it would give NaN, which would fail this comparison.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 0}, 3.0f), Vector3::zero());
  EXPECT_EQ(Vector3::ClampMagnitude({0, 10, 0}, 2.0f), (Vector3{0, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), (Vector3{0, 1, 0}));
}

TEST(Vector3Slerp, RotatesDirectionAndLerpsLength) {
  // The lengths 2 and 1 blend to 1.5 while the direction turns 45 degrees. A plain lerp would give
  // (1, 0, 0.5), with length 1.118 and an angle of 26.6 degrees.
  Vector3 mid = Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward(), 0.5f);
  EXPECT_NEAR(mid.magnitude(), 1.5f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.0f, 1e-3f);
  EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 0.0f), Vector3::right());
  EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 1.0f), Vector3::up());
  EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 3.0f), Vector3::up());
  // Opposite directions have no single plane to turn in, so only the length and the right angle to
  // the start are checked, not which perpendicular is chosen.
  Vector3 opposite = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right()), 0.0f, 1e-5f);
  EXPECT_EQ(Vector3::Slerp(Vector3::zero(), Vector3::up() * 2.0f, 0.5f), Vector3::up());  // lerp fallback
}

TEST(Vector3Geometry, ProjectReflectAngles) {
  // The target need not be a unit vector: the dot product 8 over the squared length 4 gives 2, and
  // 2 * (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), (Vector3{0, 4, 0}));
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), (Vector3{3, 0, 5}));
  // A zero normal defines no plane, so the vector comes back unchanged.
  EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), (Vector3{3, 4, 5}));
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
  EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 1, 0}, Vector3::right()), 45.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::right(), Vector3::zero()), 0.0f);
  // The sign follows the cross product of the two directions along the axis: forward x right is
  // up, so the angle is positive about up and negative about down.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
  Vector3 n{0, 3, 0}, t{1, 1, 0};
  // Both arguments are changed in place: n becomes unit length, then t loses its part along n and
  // is normalized.
  Vector3::OrthoNormalize(n, t);
  EXPECT_EQ(n, Vector3::up());
  EXPECT_EQ(t, Vector3::right());
  // Direction and length have separate limits: 45 of the 90 degrees are turned, and the length
  // goes from 1 towards 3 by at most 1, giving 2.
  EXPECT_V3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, Mathf::PI / 4.0f, 1.0f),
                 (Vector3{std::sqrt(0.5f), 0, std::sqrt(0.5f)}) * 2.0f, 1e-5f);
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershoot) {
  const Vector3 target{10, -5, 3};
  Vector3 pos = Vector3::zero(), vel = Vector3::zero();
  float lastDistance = Vector3::Distance(pos, target);
  for (int i = 0; i < 600; ++i) {
    // The velocity is carried from call to call and must not be reset in the loop. Here the last
    // argument is the time step, so 600 steps cover 20 seconds.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 30.0f);
    float d = Vector3::Distance(pos, target);
    ASSERT_LE(d, lastDistance + 1e-5f);
    // never passes the target: still on the start side of the plane through it
    ASSERT_GE(Vector3::Dot(target - pos, target), -1e-3f);
    lastDistance = d;
  }
  EXPECT_V3_NEAR(pos, target, 1e-3f);
  Vector3 v{1, 2, 3};
  // The six-argument form takes a maximum speed before the time step. A step of zero must leave
  // both position and velocity alone, without dividing by the step.
  EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, target, v, 0.3f, Mathf::Infinity, 0.0f), (Vector3{1, 1, 1}));
  EXPECT_EQ(v, (Vector3{1, 2, 3}));
  // a large step lands on the target instead of passing it
  Vector3 vel2;
  Vector3 big = Vector3::SmoothDamp(Vector3::zero(), target, vel2, 0.01f, 5.0f);
  EXPECT_GE(Vector3::Dot(target - big, target), -1e-3f);
}

// Halves round away from zero, and a value that rounds to zero loses its minus sign.
TEST(Vector3Text, OneDecimalInvariant) {
  EXPECT_EQ((Vector3{1, 2.25f, -0.04f}).ToString(), "(1.0, 2.3, 0.0)");
  EXPECT_EQ((Vector3{-1.25f, 12345.67f, 0.05f}).ToString(), "(-1.3, 12345.7, 0.1)");
  // The float nearest 0.35 lies slightly below it, yet prints 0.4, so rounding starts from the
  // short decimal form and not from the exact binary value.
  EXPECT_EQ((Vector3{0.35f, -0.35f, 100.0f}).ToString(), "(0.4, -0.4, 100.0)");
  EXPECT_EQ((Vector3{9.96f, -9.95f, 0.0f}).ToString(), "(10.0, -10.0, 0.0)");
  EXPECT_EQ((Vector3{1, 2, 3}).ToString(2), "(1.00, 2.00, 3.00)");
  EXPECT_EQ((Vector2{0.5f, -7.0f}).ToString(), "(0.5, -7.0)");
  EXPECT_EQ(FormatFloatFixed(1e-8f, 1), "0.0");
  // Seven significant digits are kept and the remaining places are filled with zeros.
  EXPECT_EQ(FormatFloatFixed(123456789.0f, 1), "123456800.0");
  EXPECT_EQ(FormatFloatFixed(std::numeric_limits<float>::infinity(), 1), "Infinity");
  EXPECT_EQ(FormatFloatFixed(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(FormatFloatFixed(2.5f, 0), "3");
}

TEST(FloatText, TheRuntimesDefaultFormOfAFloat) {
  // Up to seven significant digits are written. 1234567 still fits in plain form, while one more
  // integer digit switches to an exponent; on the small side 0.0001 stays plain and 1e-5 does not.
  const std::pair<float, const char*> cases[] = {
      {16.0f, "16"},           {0.8f, "0.8"},       {-2.5f, "-2.5"},
      {1e-5f, "1E-05"},        {0.0001f, "0.0001"}, {12345678.0f, "1.234568E+07"},
      {1234567.0f, "1234567"}, {0.0f, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << value;
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(Vector2Basics, OperationsAndConversions) {
  EXPECT_EQ(Vector2::Perpendicular({1, 0}), (Vector2{0, 1}));
  // Counterclockwise turns, from x towards y, are positive.
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, 0}), 180.0f, 1e-4f);
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 5.0f), (Vector2{2, 4}));
  EXPECT_EQ((Vector2{1e-6f, 0}).normalized(), Vector2::zero());
  EXPECT_TRUE((Vector2{1, 1}) == (Vector2{1 + 5e-6f, 1}));
  EXPECT_EQ((Vector2{2, 3}) * (Vector2{4, 5}), (Vector2{8, 15}));
  Vector3 v3(Vector2{1, 2});
  EXPECT_EQ(v3, (Vector3{1, 2, 0}));
  EXPECT_EQ(Vector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
  EXPECT_EQ(Vector3(Vector2{1, 2}, 5.0f), (Vector3{1, 2, 5}));
  Vector2 vel;
  Vector2 p;
  for (int i = 0; i < 300; ++i) p = Vector2::SmoothDamp(p, {3, 4}, vel, 0.2f, 1.0f / 30.0f);
  EXPECT_NEAR(p.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.y, 4.0f, 1e-3f);
}

TEST(Vector4Basics, OperationsAndConversions) {
  Vector4 v(Vector3{1, 2, 3}, 1.0f);
  EXPECT_EQ(v, (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(Vector3(v), (Vector3{1, 2, 3}));
  EXPECT_EQ(Vector2(v), (Vector2{1, 2}));
  // Components the shorter vector does not have become 0, w included.
  EXPECT_EQ(Vector4(Vector2{1, 2}), (Vector4{1, 2, 0, 0}));
  EXPECT_FLOAT_EQ((Vector4{1, 1, 1, 1}).magnitude(), 2.0f);
  EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
  EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {4, 4, 4, 4}, 2.0f), (Vector4{4, 4, 4, 4}));
  EXPECT_EQ(v[3], 1.0f);
  EXPECT_EQ((Vector4{1, 2, 3, 4}).ToString(), "(1.0, 2.0, 3.0, 4.0)");
}

}  // namespace
}  // namespace trackway
