/*
 * Exercises the random number generator both as separate RandomGenerator objects that carry their
 * own state and through the static Random functions, which draw from whichever generator is
 * current. Generators with equal seeds serve as each other's reference, and a state set by hand
 * reaches extreme draws that sampling would hardly ever hit. InitState and SetGenerator act on
 * state shared by the whole process, so the fixture takes out an injected generator after each
 * test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "math_test_util.h"

namespace trackway {
namespace {

// Restores the static generator after each test.
class RandomTest : public ::testing::Test {
 protected:
  // TearDown also runs when a failed ASSERT leaves the test early, so a pointer to a test's local
  // generator does not carry over into the next test.
  void TearDown() override { Random::SetGenerator(nullptr); }
};

TEST_F(RandomTest, SeedingFollowsTheEngineRecurrence) {
  RandomGenerator g(1);
  RandomGenerator::State s = g.state();
  EXPECT_EQ(s.s0, 1u);
  EXPECT_EQ(s.s1, 1812433254u);
  // Each word is the previous one times 1812433253 plus 1, in unsigned arithmetic that wraps
  // modulo 2^32.
  EXPECT_EQ(s.s2, 1812433254u * 1812433253u + 1u);
  EXPECT_EQ(s.s3, s.s2 * 1812433253u + 1u);
}

TEST_F(RandomTest, SameSeedSameSequence) {
  for (int seed : {0, 1, 42, -7, INT_MAX, INT_MIN}) {
    RandomGenerator a(seed), b(seed);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(a.NextUInt(), b.NextUInt());
      // The kinds of draw are interleaved, so a call that used up a different amount of state in
      // one generator would show in the next comparison.
      ASSERT_EQ(a.Value(), b.Value());
      ASSERT_EQ(a.Range(-3.0f, 9.0f), b.Range(-3.0f, 9.0f));
      ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
  }
  RandomGenerator a(1), b(2);
  int same = 0;
  // The comparison binds tighter than +=, so each match adds 1; a rare chance match is tolerated.
  for (int i = 0; i < 100; ++i) same += a.NextUInt() == b.NextUInt();
  EXPECT_LT(same, 3);
  RandomGenerator c(5);
  RandomGenerator::State saved = c.state();
  std::uint32_t first = c.NextUInt();
  c.SetState(saved);
  EXPECT_EQ(c.NextUInt(), first);
}

TEST_F(RandomTest, StaticApiRepeatsAfterInitState) {
  Random::InitState(99);
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::value());
  Random::InitState(99);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::value(), first[static_cast<std::size_t>(i)]);
}

TEST_F(RandomTest, InjectedGeneratorIsUsedAndCanBeRemoved) {
  RandomGenerator injected(7);
  RandomGenerator reference(7);
  Random::SetGenerator(&injected);
  EXPECT_EQ(&Random::Current(), &injected);
  // The reference has the same seed but is never injected, so equal draws show that the static
  // call passes straight through to the injected generator.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Range(0, 100), reference.Range(0, 100));
  Random::InitState(3);  // reseeds the injected generator
  EXPECT_EQ(injected.state(), RandomGenerator(3).state());
  Random::SetGenerator(nullptr);
  EXPECT_EQ(&Random::Current(), &Random::Default());
}

TEST_F(RandomTest, IntRangeExcludesTheMaximum) {
  RandomGenerator g(2024);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = g.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (int i = 0; i < 10000; ++i) {
    int v = g.Range(-5, -2);
    ASSERT_GE(v, -5);
    ASSERT_LE(v, -3);
  }
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 3), 5);  // max <= min → min
  for (int i = 0; i < 1000; ++i) {
    // The span INT_MAX - INT_MIN is 4294967295, which overflows int, so Range cannot compute it in
    // signed arithmetic. Only the upper end is checked, as no int lies below INT_MIN.
    int v = g.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  EXPECT_EQ(g.Range(0, 1), 0);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  RandomGenerator g(77);
  // Both start outside [2, 5], on the wrong side, so the first draw replaces them.
  float lo = 10.0f, hi = -10.0f;
  for (int i = 0; i < 100000; ++i) {
    float v = g.Range(2.0f, 5.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 5.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float u = g.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // The outer 0.001 of a range 3 wide should catch about 33 of the 100000 draws.
  EXPECT_LT(lo, 2.001f);
  EXPECT_GT(hi, 4.999f);
  // The extreme raw draws map exactly onto the ends.
  RandomGenerator top;
  top.SetState({0u, 1u, 1u, 0x7FFFF0u});  // next output has its low 23 bits all set
  // The top 23-bit draw must give exactly 1. Dividing by 2^23 instead of 2^23 - 1 would stop at
  // about 0.99999988.
  EXPECT_EQ(top.Value(), 1.0f);
  // Value() moved the state on, so it has to be set again to get the same draw.
  top.SetState({0u, 1u, 1u, 0x7FFFF0u});
  // The float range runs backwards: the largest raw draw gives the minimum, and a raw draw of 0
  // gives the maximum.
  EXPECT_EQ(top.Range(2.0f, 5.0f), 2.0f);
  RandomGenerator bottom;
  bottom.SetState({0u, 1u, 1u, 0u});  // next output is 0
  EXPECT_EQ(bottom.Value(), 0.0f);
  bottom.SetState({0u, 1u, 1u, 0u});
  EXPECT_EQ(bottom.Range(2.0f, 5.0f), 5.0f);
  EXPECT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  float reversed = g.Range(5.0f, 2.0f);
  EXPECT_GE(reversed, 2.0f);
  EXPECT_LE(reversed, 5.0f);
  float mixed = Random::Range(0, 2.5f);  // mixed int/float arguments take the float overload
  EXPECT_GE(mixed, 0.0f);
  EXPECT_LE(mixed, 2.5f);
}

TEST_F(RandomTest, ValueIsRoughlyUniform) {
  RandomGenerator g(11);
  double sum = 0;
  int buckets[10] = {};
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    float v = g.Value();
    sum += v;
    // Value() can return exactly 1, which would index bucket 10; the min puts it in the last
    // bucket.
    ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
  }
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  // Each bucket expects 10000 hits, give or take 2000.
  for (int b : buckets) EXPECT_NEAR(b, n / 10, n / 50);
}

TEST_F(RandomTest, GeometricDraws) {
  RandomGenerator g(5);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(g.InsideUnitSphere().magnitude(), 1.0f + 1e-5f);
    ASSERT_NEAR(g.OnUnitSphere().magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(g.InsideUnitCircle().magnitude(), 1.0f + 1e-5f);
    Quaternion q = g.Rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    Quaternion u = g.RotationUniform();
    ASSERT_NEAR(Quaternion::Dot(u, u), 1.0f, 1e-5f);
    Color c = g.ColorHSV();
    ASSERT_GE(std::min({c.r, c.g, c.b}), 0.0f);
    ASSERT_LE(std::max({c.r, c.g, c.b}), 1.0f);
    ASSERT_EQ(c.a, 1.0f);
  }
  Random::InitState(1);
  Vector3 a = Random::insideUnitSphere();
  Random::InitState(1);
  EXPECT_EQ(Random::insideUnitSphere(), a);
  // Each pair is a minimum and a maximum; equal pairs pin hue, saturation, value and alpha, which
  // leaves pure red at half alpha.
  Color fixedHue = Random::ColorHSV(0, 0, 1, 1, 1, 1, 0.5f, 0.5f);
  EXPECT_COLOR_NEAR(fixedHue, Color(1, 0, 0, 0.5f), 1e-6f);
}

}  // namespace
}  // namespace trackway
