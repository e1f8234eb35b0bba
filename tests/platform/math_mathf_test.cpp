/*
 * Checks the scalar maths helpers against tables and hand-worked values, from rounding and
 * saturating conversion through interpolation, wrapping and angles to noise and colour space. Most
 * tables are looped over with the inputs streamed into the failure message, so a failing row can
 * be recognised. The damping tests instead simulate a run of frames: each result and the velocity
 * variable go back into the next call, and the checks watch the whole path as well as its end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

namespace trackway {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(MathfConstants, MatchTheEngine) {
  EXPECT_FLOAT_EQ(Mathf::PI, 3.14159274f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
  // This is the smallest denormal float, far below the usual machine epsilon, so it does not serve
  // as a rounding tolerance near 1.
  EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
  EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0);
}

struct RoundCase {
  float in;
  int out;
};

TEST(MathfRoundToInt, HalvesGoToEvenAndResultsSaturate) {
  // A half goes to the even neighbour, so 0.5 and 2.5 go down to 0 and 2 while 1.5 and 3.5 go up
  // to 2 and 4. Casting an out-of-range float or NaN to int is undefined in C++, hence the rows
  // that expect a limit or 0. 2147483520 is the largest float below 2^31 and must still convert
  // exactly, whereas 2147483648 already saturates.
  const RoundCase cases[] = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {-3.5f, -4},
      {2.4f, 2},
      {2.6f, 3},
      {-2.4f, -2},
      {-2.6f, -3},
      {0.0f, 0},
      {-0.0f, 0},
      {1e10f, INT_MAX},
      {-1e10f, INT_MIN},
      {kInfinity, INT_MAX},
      {-kInfinity, INT_MIN},
      {kNaN, 0},
      {2147483520.0f, 2147483520},
      {3e9f, INT_MAX},
      {-2147483648.0f, INT_MIN},
      {2147483648.0f, INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "RoundToInt(" << c.in << ")";
}

TEST(MathfRound, HalvesGoToEven) {
  EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
  EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
  EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
  EXPECT_EQ(Mathf::Round(0.5f), 0.0f);
  EXPECT_EQ(Mathf::Round(1.49f), 1.0f);
  EXPECT_EQ(Mathf::Round(-1.51f), -2.0f);
  // This is 2^24, from where floats have no fractional part, so rounding must hand the value back
  // unchanged.
  EXPECT_EQ(Mathf::Round(16777216.0f), 16777216.0f);
  EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
}

TEST(MathfToInt, FloorCeilTruncSaturateAndMapNaNToZero) {
  // Negative fractions tell the three conversions apart: -0.5 floors to -1 but has a ceiling of 0,
  // and -1.7 truncates towards zero to -1.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.99f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
  EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
  EXPECT_EQ(Mathf::CeilToInt(kNaN), 0);
  EXPECT_EQ(Mathf::FloorToInt(3e9f), INT_MAX);
  EXPECT_EQ(Mathf::CeilToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::FloorToInt(-kInfinity), INT_MIN);
  EXPECT_EQ(Mathf::TruncToInt(-1.7f), -1);
  EXPECT_EQ(Mathf::TruncToInt(1.7f), 1);
  EXPECT_EQ(Mathf::TruncToInt(kNaN), 0);
  EXPECT_EQ(Mathf::TruncToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::TruncToInt(-1e20f), INT_MIN);
}

TEST(MathfToInt, SaturateDoubleConversions) {
  // A double still holds fractions at this size, so the value truncates to one below INT_MAX
  // instead of being rounded up to the limit.
  EXPECT_EQ(Mathf::SaturateToInt(2147483646.9), 2147483646);
  EXPECT_EQ(Mathf::SaturateToInt(2147483647.5), INT_MAX);
  EXPECT_EQ(Mathf::SaturateToInt(-2147483648.9), INT_MIN);
  EXPECT_EQ(Mathf::SaturateToInt(-12.9), -12);
  EXPECT_EQ(Mathf::SaturateToInt(std::nan("")), 0);
  // The 64-bit range ends near 9.22e18, so 1e19 lies outside it on either side.
  EXPECT_EQ(Mathf::SaturateToInt64(1e19), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Mathf::SaturateToInt64(-1e19), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Mathf::SaturateToInt64(12345.9), 12345);
  // 2^53 + 1 has no double of its own. The literal becomes 2^53 before the call, which is why the
  // expected value ends in 2.
  EXPECT_EQ(Mathf::SaturateToInt64(-9007199254740993.0), -9007199254740992LL);
  EXPECT_EQ(Mathf::SaturateToInt64(std::nan("")), 0);
  EXPECT_EQ(Mathf::SaturateToInt64(std::numeric_limits<double>::infinity()),
            std::numeric_limits<std::int64_t>::max());
}

TEST(MathfClamp, FloatIntAndMixed) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);  // mixed arguments resolve to float
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.5f), 0.5f);
}

TEST(MathfLerp, ClampedUnclampedInverse) {
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 0.0f, 0.25f), 7.5f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, -20.0f), 0.0f);
  // A reversed range works too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
  // Equal ends would divide by zero, so the result is fixed at 0.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

// Two inputs and the expected result, shared by the Repeat, PingPong and DeltaAngle tables.
struct Case2 {
  float a, b, out;
};

TEST(MathfRepeat, WrapsIncludingNegativeInputs) {
  // The result lies from 0 up to but not including the length, so -0.5 with length 2 gives 1.5,
  // where std::fmod would keep the minus sign. A zero length yields 0.
  const Case2 cases[] = {{5.5f, 2.0f, 1.5f},      {-0.5f, 2.0f, 1.5f},      {-2.0f, 2.0f, 0.0f},
                         {4.0f, 2.0f, 0.0f},      {-3.25f, 1.0f, 0.75f},    {0.0f, 3.0f, 0.0f},
                         {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {1.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.out, 1e-5f) << c.a << " " << c.b;
}

TEST(MathfPingPong, BouncesBetweenZeroAndLength) {
  // The pattern repeats after twice the length. With length 3, an input of 4 is one past the top
  // and comes back to 2, and 7 is one past a full period of 6 and gives 1. Negative inputs mirror,
  // so -1 gives 1.
  const Case2 cases[] = {{0.0f, 3.0f, 0.0f},    {1.0f, 3.0f, 1.0f}, {3.0f, 3.0f, 3.0f},  {4.0f, 3.0f, 2.0f},
                         {6.0f, 3.0f, 0.0f},    {7.0f, 3.0f, 1.0f}, {-1.0f, 3.0f, 1.0f}, {2.5f, 2.0f, 1.5f},
                         {10.25f, 1.0f, 0.25f}, {5.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.out, 1e-5f) << c.a << " " << c.b;
}

TEST(MathfDeltaAngle, ShortestSignedDifference) {
  // The difference b - a is wrapped into one turn, and anything over 180 goes the other way round:
  // 0 to 270 becomes -90. A half turn is equally long both ways and is reported as +180, even for
  // a target of -180.
  const Case2 cases[] = {{0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},
                         {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
                         {1080.0f, 90.0f, 90.0f}, {0.0f, 540.0f, 180.0f}, {-720.0f, 45.0f, 45.0f},
                         {45.0f, 45.0f, 0.0f}};
  for (const auto& c : cases) {
    float d = Mathf::DeltaAngle(c.a, c.b);
    EXPECT_NEAR(d, c.out, 1e-4f) << c.a << " → " << c.b;
    EXPECT_GE(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(MathfAngles, LerpAngleAndMoveTowardsAngle) {
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // A step larger than the remaining 20 degrees returns the target itself, 10 and not 370, so
  // exact equality holds.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Mathf::MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

TEST(MathfSmoothStep, EngineFormula) {
  // The curve is 3t^2 - 2t^3 with t clamped to 0..1. For t = 0.25 that is 0.1875 - 0.03125 =
  // 0.15625, so from 10 to 20 the result is 11.5625.
  const struct {
    float from, to, t, out;
  } cases[] = {{0, 1, 0.5f, 0.5f},       {0, 1, 0.25f, 0.15625f}, {0, 1, 0.75f, 0.84375f},
               {0, 10, 2.0f, 10.0f},     {0, 10, -1.0f, 0.0f},    {10, 20, 0.25f, 11.5625f},
               {20, 10, 0.25f, 18.4375f}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::SmoothStep(c.from, c.to, c.t), c.out, 1e-5f);
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
  for (float smoothTime : {0.05f, 0.3f, 1.0f}) {
    // The steps go up to 2 seconds against a smoothing time of 0.05, forty times as long, where a
    // simple integration step would shoot past the target.
    for (float dt : {1.0f / 30.0f, 0.02f, 0.5f, 2.0f}) {
      // v carries the speed from one call to the next, so it lives outside the step loop;
      // resetting it there would start each step from rest.
      float x = 0.0f, v = 0.0f, previous = 0.0f;
      for (int i = 0; i < 2000; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, v, smoothTime, dt);
        // ASSERT ends the test at the first bad step, which avoids repeating the same failure for
        // up to 2000 steps.
        ASSERT_LE(x, 10.0f) << "overshoot, smoothTime " << smoothTime << " dt " << dt << " step " << i;
        ASSERT_GE(x, previous - 1e-6f) << "went back";
        previous = x;
      }
      EXPECT_NEAR(x, 10.0f, 1e-3f) << smoothTime << " " << dt;
    }
  }
  // From above, too.
  float x = 10.0f, v = 0.0f;
  for (int i = 0; i < 300; ++i) {
    x = Mathf::SmoothDamp(x, -5.0f, v, 0.2f, 1.0f / 30.0f);
    ASSERT_GE(x, -5.0f);
  }
  EXPECT_NEAR(x, -5.0f, 1e-3f);
}

TEST(MathfSmoothDamp, MaxSpeedSlowsAndZeroTimeDoesNothing) {
  float vFree = 0.0f, vCapped = 0.0f;
  // With six arguments the speed limit comes before the time step, whereas in the five-argument
  // calls the last value is the time step.
  float free = Mathf::SmoothDamp(0.0f, 100.0f, vFree, 0.5f, Mathf::Infinity, 0.1f);
  float capped = Mathf::SmoothDamp(0.0f, 100.0f, vCapped, 0.5f, 10.0f, 0.1f);
  EXPECT_GT(free, capped);
  EXPECT_GT(capped, 0.0f);
  float v = 3.0f;
  // A zero time step has to leave both the value and the velocity untouched.
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(v, 3.0f);
  v = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, 0.1f), 5.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayRound) {
  float a = 350.0f, v = 0.0f;
  for (int i = 0; i < 300; ++i) {
    float next = Mathf::SmoothDampAngle(a, 10.0f, v, 0.2f, 1.0f / 30.0f);
    ASSERT_GE(next, a - 1e-4f);  // increases through 360, never back through 180
    a = next;
  }
  // The angle is fed back unwrapped and climbs from 350 towards 370, so it is wrapped here before
  // being compared with 10.
  EXPECT_NEAR(Mathf::Repeat(a, 360.0f), 10.0f, 1e-2f);
}

TEST(MathfApproximately, EngineRule) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  // The tolerance grows with the values: 0.5 is close enough at a million, while 1e-30 is too far
  // from 0.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(MathfBasics, SignMinMaxAbs) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Zero counts as positive whatever its sign bit, so Sign gives 1 or -1 here and not 0.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Min({3.0f, 1.0f, 2.0f}), 1.0f);
  EXPECT_EQ(Mathf::Max({3.0f, 1.0f, 2.0f}), 3.0f);
  EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
  EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
  EXPECT_EQ(Mathf::Min(1, 2.5f), 1.0f);
  EXPECT_EQ(Mathf::Max(1, 2.5f), 2.5f);
  EXPECT_EQ(Mathf::Max(3, 7), 7);
  EXPECT_EQ(Mathf::Abs(-3.5f), 3.5f);
  EXPECT_EQ(Mathf::Abs(-3), 3);
  // The positive counterpart of INT_MIN does not fit in an int, so the result saturates.
  EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
  EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

TEST(MathfPowersOfTwo, IsNextClosest) {
  for (int v : {0, 1, 2, 64, 1 << 30}) EXPECT_TRUE(Mathf::IsPowerOfTwo(v)) << v;
  // INT_MIN has a single bit set, so a bare bit trick could take it for a power of two.
  for (int v : {3, 6, 100, -4, INT_MIN}) EXPECT_FALSE(Mathf::IsPowerOfTwo(v)) << v;
  // Powers of two stay as they are and negative input gives 0. No int power of two lies above
  // INT_MAX, so the result there is the largest one, 2^30, which is below the input.
  const int next[][2] = {{0, 0}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {-5, 0}, {INT_MAX, 1 << 30}};
  for (const auto& c : next) EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[1]) << c[0];
  // A tie goes up: 6 is midway between 4 and 8 and gives 8. 95 is just below 96, the midpoint of
  // 64 and 128, and gives 64.
  const int closest[][2] = {{5, 4}, {7, 8}, {6, 8}, {1, 1}, {100, 128}, {95, 64}};
  for (const auto& c : closest) EXPECT_EQ(Mathf::ClosestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(MathfPerlinNoise, DeterministicSmoothAndInRange) {
  EXPECT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 4.0f), 0.5f);  // lattice points
  // Starting each bound at the opposite end lets the samples widen the range. The checks after the
  // loops then show that the noise really varies and is not stuck near 0.5.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 50; ++j) {
      // The grid begins at negative coordinates and its steps fall between whole numbers, so it
      // covers cells on both sides of zero and points inside them.
      float x = static_cast<float>(i) * 0.137f - 10.0f, y = static_cast<float>(j) * 0.291f - 3.0f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      // A shift of 0.001 may change the value by at most 0.01, so a jump at the border between two
      // cells would fail here.
      ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
    }
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_EQ(Mathf::PerlinNoise(kNaN, 1.0f), 0.5f);
  // Floats near 1e9 are 64 apart and have no fraction left, so only the range is checked.
  float big = Mathf::PerlinNoise(1e9f, -1e9f);
  EXPECT_GE(big, 0.0f);
  EXPECT_LE(big, 1.0f);
}

TEST(MathfColorSpace, GammaAndLinear) {
  EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
  EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-4f);
  EXPECT_EQ(Mathf::GammaToLinearSpace(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::LinearToGammaSpace(1.0f), 1.0f);
  // A negative input gives 0; raising it to a fractional power would give NaN.
  EXPECT_EQ(Mathf::LinearToGammaSpace(-1.0f), 0.0f);
}

}  // namespace
}  // namespace trackway
