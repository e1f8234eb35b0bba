/*
 * Checks keyframe curves and colour gradients by evaluating them at chosen times and comparing
 * with hand-worked values. Curves go through Hermite segments, step and weighted tangents,
 * wrapping outside the key range and key editing that keeps times sorted and unique. Gradients
 * hold separate colour and alpha key lists, so the two are found independently at the same time
 * and then joined. Both types expose their key lists as plain fields, so evaluation must also cope
 * with keys that did not pass through SetKeys.
 */
#include <gtest/gtest.h>

#include "math_test_util.h"

namespace trackway {
namespace {

// Serves both as a tangent, where it marks a step, and as an evaluation time.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EmptyAndSingleKey) {
  AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(empty.length(), 0);
  AnimationCurve one({Keyframe{2.0f, 7.0f}});
  EXPECT_EQ(one.Evaluate(-100.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(2.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(100.0f), 7.0f);
}

TEST(AnimationCurveTest, LinearEaseInOutConstant) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 10);
  // The last two cases lie outside the keys and hold the end values.
  const float linCases[][2] = {{0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {-1, 0}, {2, 10}};
  for (const auto& c : linCases) EXPECT_NEAR(lin.Evaluate(c[0]), c[1], 1e-5f) << c[0];
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Flat tangents at both ends reduce the curve to 3u² − 2u³; at u = 0.25 that is 0.1875 − 0.03125
  // = 0.15625.
  const float easeCases[][2] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}};
  for (const auto& c : easeCases) EXPECT_NEAR(ease.Evaluate(c[0]), c[1], 1e-5f) << c[0];
  AnimationCurve ease2 = AnimationCurve::EaseInOut(2, 10, 4, 20);
  EXPECT_NEAR(ease2.Evaluate(3), 15.0f, 1e-5f);
  AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
  EXPECT_EQ(flat.Evaluate(2.5f), 3.0f);
  // Equal start and end times would make the slope divide by zero, so a single key results.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);
}

TEST(AnimationCurveTest, HermiteUsesTheKeysTangents) {
  // Slope 1 on both ends of a unit segment is the straight line.
  AnimationCurve straight({Keyframe{0, 0, 0, 1}, Keyframe{1, 1, 1, 0}});
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_NEAR(straight.Evaluate(t), t, 1e-6f);
  // Hump: leaves 0 with slope 2, arrives at 0 with slope −2 over two seconds → h(0.5) = 2·(1/8)·2 + 2·(1/8)·2
  // = 1.
  AnimationCurve hump({Keyframe{0, 0, 0, 2}, Keyframe{2, 0, -2, 0}});
  EXPECT_NEAR(hump.Evaluate(1.0f), 1.0f, 1e-6f);
  // Hand-computed Hermite at u = 0.25 for (0, 1, out 4) → (2, 3, in −1): dt = 2, m0 = 8, m1 = −2.
  AnimationCurve general({Keyframe{0, 1, 0, 4}, Keyframe{2, 3, -1, 0}});
  // Time 0.5 in a segment of two seconds is u = 0.25. Tangents are slopes per second and are
  // multiplied by the segment length, so 4 becomes 8 and −1 becomes −2; the sum is 2.53125.
  const float u = 0.25f;
  const float expected = (2 * u * u * u - 3 * u * u + 1) * 1 + (u * u * u - 2 * u * u + u) * 8 +
                         (u * u * u - u * u) * -2 + (-2 * u * u * u + 3 * u * u) * 3;
  EXPECT_NEAR(general.Evaluate(0.5f), expected, 1e-5f);
  // Three keys: the middle key splits the curve into two segments.
  AnimationCurve three({Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{2, 0}});
  EXPECT_EQ(three.Evaluate(1.0f), 10.0f);
  // Keys given without tangents are flat, so halfway through a segment the value is the mean of
  // its ends.
  EXPECT_NEAR(three.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(three.Evaluate(1.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurveTest, InfiniteTangentIsAStep) {
  // An infinite out tangent holds the left value up to, but not including, the time of the next
  // key.
  AnimationCurve step({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(step.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  // An infinite in tangent on the right key is enough to make the same step.
  AnimationCurve stepIn({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, kInf, 0}});
  EXPECT_EQ(stepIn.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurveTest, WeightedKeysWithDefaultWeightsMatchHermite) {
  RandomGenerator g(3);
  for (int i = 0; i < 50; ++i) {
    Keyframe a{0, g.Range(-5.0f, 5.0f), 0, g.Range(-5.0f, 5.0f)};
    // The second key lies at least 0.5 after the first, so the segment has a real length.
    Keyframe b{g.Range(0.5f, 3.0f), g.Range(-5.0f, 5.0f), g.Range(-5.0f, 5.0f), 0};
    AnimationCurve plain({a, b});
    // Only the mode changes here; the weights keep their defaults, which must reproduce the
    // unweighted curve.
    a.weightedMode = static_cast<int>(WeightedMode::Both);
    b.weightedMode = static_cast<int>(WeightedMode::Both);
    AnimationCurve weighted({a, b});
    for (float f : {0.1f, 0.33f, 0.5f, 0.8f}) {
      float t = b.time * f;
      ASSERT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-4f);
    }
  }
  // Heavier weights change the shape but keep the ends.
  Keyframe a{0, 0, 0, 3, 1.0f / 3.0f, 0.9f};
  // The 0.9 weights sit on the two sides facing the segment, the first key's out side and the
  // second key's in side; the outer sides keep 1/3.
  Keyframe b{1, 1, 0, 0, 0.9f, 1.0f / 3.0f};
  a.weightedMode = b.weightedMode = static_cast<int>(WeightedMode::Both);
  AnimationCurve heavy({a, b});
  EXPECT_EQ(heavy.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(heavy.Evaluate(1.0f), 1.0f);
  EXPECT_NE(heavy.Evaluate(0.5f),
            AnimationCurve({Keyframe{0, 0, 0, 3}, Keyframe{1, 1, 0, 0}}).Evaluate(0.5f));
}

TEST(AnimationCurveTest, WrapModes) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(c.Evaluate(5.0f), 1.0f);  // default clamps
  EXPECT_EQ(c.Evaluate(-5.0f), 0.0f);
  c.postWrapMode = WrapMode::Loop;
  c.preWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(2.5f), 0.5f, 1e-5f);
  // Looping before the first key counts back from the end: −0.25 becomes 0.75, not 0.25.
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
  c.postWrapMode = WrapMode::PingPong;
  c.preWrapMode = WrapMode::PingPong;
  // Ping-pong has a period of two curve lengths: 1.25 is read backwards as 2 − 1.25 = 0.75, and
  // 2.25 runs forwards again at 0.25.
  EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);
  c.postWrapMode = WrapMode::Clamp;
  c.preWrapMode = WrapMode::Once;
  EXPECT_EQ(c.Evaluate(3.0f), 1.0f);
  EXPECT_EQ(c.Evaluate(-3.0f), 0.0f);
  // This curve starts at time 2, so wrapping must work relative to the first key: 5 is 3 past the
  // start, 1 after removing the length 2, and the value there is 1.
  AnimationCurve offset = AnimationCurve::Linear(2, 0, 4, 2);
  offset.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(offset.Evaluate(5.0f), 1.0f, 1e-5f);
  offset.postWrapMode = WrapMode::PingPong;
  // 5.5 is 3.5 past the start, mirrored in the period of 4 to 0.5.
  EXPECT_NEAR(offset.Evaluate(5.5f), 0.5f, 1e-5f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  offset.postWrapMode = WrapMode::Loop;
  // The remainder of infinity is NaN, so wrapping needs its own answer for this time.
  float atInfinity = offset.Evaluate(kInf);
  EXPECT_TRUE(std::isfinite(atInfinity));
}

TEST(AnimationCurveTest, AddMoveRemoveKeys) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(Keyframe{1, 1}), 0);
  // The returned index is the place after sorting, so a key at time 0 goes in front of the one at
  // time 1 and gets 0 too.
  EXPECT_EQ(c.AddKey(Keyframe{0, 0}), 0);
  EXPECT_EQ(c.AddKey(Keyframe{2, 4}), 2);
  EXPECT_EQ(c.AddKey(Keyframe{1, 9}), -1);  // time taken
  EXPECT_EQ(c.length(), 3);
  // The refused key must not overwrite the value already at that time.
  EXPECT_EQ(c.keys[1].value, 1.0f);
  // AddKey(time, value) gives smooth tangents: the average of the neighbour slopes.
  AnimationCurve s({Keyframe{0, 0}, Keyframe{2, 2}});
  int i = s.AddKey(1, 5);
  EXPECT_EQ(i, 1);
  // The slopes are (5 − 0) / 1 = 5 and (2 − 5) / 1 = −3, so both tangents become 1.
  EXPECT_NEAR(s.keys[1].inTangent, 0.5f * 5.0f + 0.5f * -3.0f, 1e-6f);
  EXPECT_EQ(s.keys[1].inTangent, s.keys[1].outTangent);
  EXPECT_EQ(s.Evaluate(1.0f), 5.0f);
  // MoveKey re-sorts and returns the new index.
  EXPECT_EQ(c.MoveKey(0, Keyframe{3, 7}), 2);
  EXPECT_EQ(c.keys[2].time, 3.0f);
  EXPECT_EQ(c.keys[0].time, 1.0f);
  // Moving onto a taken time keeps the old time.
  EXPECT_EQ(c.MoveKey(0, Keyframe{2, 8}), 0);
  // Only the time is held back; the new value 8 is still taken over.
  EXPECT_EQ(c.keys[0].time, 1.0f);
  EXPECT_EQ(c.keys[0].value, 8.0f);
  EXPECT_EQ(c.MoveKey(9, Keyframe{5, 5}), -1);
  c.RemoveKey(1);
  EXPECT_EQ(c.length(), 2);
  // Indices outside the list are ignored.
  c.RemoveKey(-1);
  c.RemoveKey(10);
  EXPECT_EQ(c.length(), 2);
  // The remaining keys are at 1 and 3, so time 0 can only come from a default key.
  EXPECT_EQ(c.GetKey(99).time, 0.0f);
}

TEST(AnimationCurveTest, KeysAssignedOutOfOrderStillEvaluate) {
  AnimationCurve c;
  // Assigning the field skips the sorting that SetKeys does, so Evaluate has to handle the order
  // itself.
  c.keys = {Keyframe{1, 10}, Keyframe{0, 0}};
  EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
  c.SetKeys({Keyframe{2, 2}, Keyframe{0, 0}, Keyframe{1, 1}});
  EXPECT_EQ(c.keys[0].time, 0.0f);
  EXPECT_EQ(c.keys[2].time, 2.0f);
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
  Gradient g;
  for (float t : {0.0f, 0.5f, 1.0f, -1.0f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::white());
}

TEST(GradientTest, BlendInterpolatesAndClampsOutside) {
  Gradient g;
  g.SetKeys({{Color::red(), 0.2f}, {Color::blue(), 0.8f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  EXPECT_COLOR_NEAR(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f), 1e-5f);
  // Colour is (0.35 − 0.2) / 0.6 = 0.25 of the way to blue, while alpha runs over the whole range
  // and is 1 − 0.35 = 0.65.
  EXPECT_COLOR_NEAR(g.Evaluate(0.35f), Color(0.75f, 0, 0.25f, 0.65f), 1e-5f);
  // Before the first colour key the colour holds still, but alpha is already blending.
  EXPECT_COLOR_NEAR(g.Evaluate(0.1f), Color(1, 0, 0, 0.9f), 1e-5f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.9f), Color(0, 0, 1, 0.1f), 1e-5f);
  EXPECT_COLOR_NEAR(g.Evaluate(-3.0f), Color(1, 0, 0, 1), 1e-5f);
  EXPECT_COLOR_NEAR(g.Evaluate(3.0f), Color(0, 0, 1, 0), 1e-5f);
}

TEST(GradientTest, FixedPicksTheKeyAtOrAfterT) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color::red(), 0.25f}, {Color::green(), 0.5f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}});
  const struct {
    float t;
    Color c;
  } cases[] = {{0.0f, Color::red()},   {0.1f, Color::red()},  {0.25f, Color::red()}, {0.3f, Color::green()},
               {0.5f, Color::green()}, {0.6f, Color::blue()}, {1.0f, Color::blue()}, {5.0f, Color::blue()}};
  for (const auto& c : cases) EXPECT_COLOR_NEAR(g.Evaluate(c.t), c.c, 1e-6f) << c.t;
}

// Two keys at one time: up to that time the first of them ends the segment, after it the second starts
// the next one, in both modes.
TEST(GradientTest, KeysSharingATimeSplitTheGradientThere) {
  Gradient g;
  g.SetKeys({{Color::black(), 0.0f}, {Color::red(), 0.5f}, {Color::blue(), 0.5f}, {Color::white(), 1.0f}},
            {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}});
  // Alpha is split at 0.5 as well: it falls from 1 to 0, then restarts at 1 and falls to 0.5,
  // hence 0.75 at time 0.75.
  EXPECT_COLOR_NEAR(g.Evaluate(0.25f), Color(0.5f, 0, 0, 0.5f), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.5f), Color(1, 0, 0, 0), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.75f), Color(0.5f, 0.5f, 1, 0.75f), 1e-6f);
  g.mode = GradientMode::Fixed;
  EXPECT_COLOR_NEAR(g.Evaluate(0.5f), Color(1, 0, 0, 0), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.6f), Color(1, 1, 1, 0.5f), 1e-6f);
}

TEST(GradientTest, KeyLimitsSortingAndMissingKeys) {
  std::vector<GradientColorKey> many;
  // Twelve keys in falling time order exceed the limit of eight and need sorting as well.
  for (int i = 11; i >= 0; --i)
    many.push_back({Color(static_cast<float>(i) / 11.0f, 0, 0), static_cast<float>(i) / 11.0f});
  Gradient g;
  g.SetKeys(many, {{0.5f, 0.5f}});
  EXPECT_EQ(g.colorKeys.size(), 8u);
  for (std::size_t i = 1; i < g.colorKeys.size(); ++i)
    EXPECT_LE(g.colorKeys[i - 1].time, g.colorKeys[i].time);
  EXPECT_NEAR(g.Evaluate(0.0f).a, 0.5f, 1e-6f);
  Gradient direct;
  direct.colorKeys =
      many;  // twelve unsorted keys assigned directly: no crash, used as SetKeys would keep them
  Color c = direct.Evaluate(0.7f);
  EXPECT_GE(c.r, 0.0f);
  EXPECT_LE(c.r, 1.0f);
  Gradient none;
  none.colorKeys.clear();
  none.alphaKeys.clear();
  // With both lists empty the result is opaque white, the same as the default gradient.
  EXPECT_EQ(none.Evaluate(0.3f), Color::white());
  Gradient clampedTimes;
  // Key times are clamped to 0 and 1, which puts 0.5 halfway between black and white; the empty
  // alpha list counts as opaque.
  clampedTimes.SetKeys({{Color::black(), -1.0f}, {Color::white(), 3.0f}}, {});
  EXPECT_EQ(clampedTimes.colorKeys[0].time, 0.0f);
  EXPECT_EQ(clampedTimes.colorKeys[1].time, 1.0f);
  EXPECT_COLOR_NEAR(clampedTimes.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f), 1e-6f);
}

}  // namespace
}  // namespace trackway
