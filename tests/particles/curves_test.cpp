#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "particles/vector3_curve.h"

namespace trackway::testing {
namespace {

// x rises from 0 to 1, y falls from 1 to 0, z stays 2.
Vector3Curve Ramp() {
  Vector3Curve c;
  c.xCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  c.yCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  c.zCurve = AnimationCurve::Constant(0.0f, 1.0f, 2.0f);
  return c;
}

TEST(Vector3CurveTest, EvaluatesEachAxisAtItsWrappedTime) {
  Vector3Curve c = Ramp();
  const Vector3 half = c.Evaluate(0.25f, 2.0f);
  EXPECT_FLOAT_EQ(half.x, 0.5f);
  EXPECT_FLOAT_EQ(half.y, 1.5f);
  EXPECT_FLOAT_EQ(half.z, 4.0f);
  // t = 1 wraps to time 0 on every axis.
  const Vector3 one = c.Evaluate(1.0f);
  EXPECT_FLOAT_EQ(one.x, 0.0f);
  EXPECT_FLOAT_EQ(one.y, 1.0f);
  // A time multiplier of 2 reads x at fmod(1.5, 1) = 0.5 for t = 0.75.
  c.timeMultiplier = Vector3(2.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f).x, 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f).y, 0.25f);
  // A negative time stays negative: the curve holds its first value there.
  EXPECT_FLOAT_EQ(c.Evaluate(-0.25f).x, 0.0f);
  // A curve without keys gives 0.
  EXPECT_EQ(Vector3Curve{}.Evaluate(0.5f), Vector3::zero());
}

TEST(Vector3CurveTest, KeysPresetsAndIndependentClones) {
  Vector3Curve c;
  EXPECT_FALSE(c.HasKeys());
  c.SetZeroThreeKeys();
  EXPECT_TRUE(c.HasKeys());
  EXPECT_EQ(c.xCurve.length(), 3);
  c.SetKey(1, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f).y, 2.0f);
  c.SetKey(5, 9.0f);  // beyond every axis's keys: nothing changes
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f).z, 3.0f);
  Vector3Curve copy = c.Clone();
  c.SetKey(1, 7.0f);
  EXPECT_FLOAT_EQ(copy.Evaluate(0.5f).x, 1.0f);
  c.SetOne();
  EXPECT_FLOAT_EQ(c.Evaluate(0.3f).y, 1.0f);
}

TEST(GradientSettingTest, CopyToGivesTheOtherTheSameKeys) {
  GradientSetting a, b;
  a.gradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  a.CopyTo(b);
  const Color mid = b.gradient.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
}

// Calculation threads evaluate the same curves and gradients at once; every thread must see the same values.
TEST(CurveThreadingTest, CurvesAndGradientsEvaluateFromManyThreadsAtOnce) {
  const AnimationCurve curve({Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
  Gradient gradient;
  gradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 0.5f}, {Color(0, 0, 1, 1), 1.0f}},
                   {{1.0f, 0.0f}, {0.5f, 1.0f}});
  std::vector<float> expected(256);
  std::vector<Color> expectedColors(256);
  for (int i = 0; i < 256; ++i) {
    expected[static_cast<size_t>(i)] = curve.Evaluate(static_cast<float>(i) / 255.0f);
    expectedColors[static_cast<size_t>(i)] = gradient.Evaluate(static_cast<float>(i) / 255.0f);
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round)
        for (int i = 0; i < 256; ++i) {
          const float x = static_cast<float>(i) / 255.0f;
          if (curve.Evaluate(x) != expected[static_cast<size_t>(i)]) ++mismatches;
          if (gradient.Evaluate(x) != expectedColors[static_cast<size_t>(i)]) ++mismatches;
        }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace trackway::testing
