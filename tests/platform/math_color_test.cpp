/*
 * Checks colour arithmetic, conversion between float and byte channels, HSV conversion and the
 * linear and gamma transforms. Expected values are mostly literals worked out by hand, while the
 * byte conversion is also swept against a small reference function. Float colours may leave the
 * range 0 to 1, and the tests pin down which operations clamp and which let such values through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math_test_util.h"

namespace trackway {
namespace {

TEST(ColorNamed, EngineValues) {
  // Leaving out alpha in the three-value constructor means opaque, whereas the default constructor
  // gives alpha 0.
  EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
  EXPECT_EQ(Color().a, 0.0f);
  EXPECT_COLOR_NEAR(Color::yellow(), Color(1.0f, 0.92156863f, 0.015686275f, 1.0f), 1e-6f);
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
  EXPECT_EQ(Color::white(), Color(1, 1, 1, 1));
  EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
  EXPECT_EQ(Color::cyan(), Color(0, 1, 1));
  EXPECT_EQ(Color::magenta(), Color(1, 0, 1));
  // Addition does not clamp: the three opaque alphas add up to 3.
  EXPECT_EQ(Color::red() + Color::green() + Color::blue(), Color(1, 1, 1, 3));
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
}

TEST(ColorOps, LerpClampsAndOperators) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), -2.0f), Color::black());
  // Only the unclamped form extrapolates: 0 + 2 · (1 − 0) = 2 for the colour channels, while alpha
  // stays 1 because both ends have 1.
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::white(), 2.0f), Color(2, 2, 2, 1));
  EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * 2.0f, Color(2, 1, 0.5f, 2));
  EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(Color(1, 1, 1, 1) / 4.0f, Color(0.25f, 0.25f, 0.25f, 0.25f));
  EXPECT_EQ(Color(1, 1, 1, 1) - Color(0.5f, 0, 0, 0), Color(0.5f, 1, 1, 1));
  // Equality has a tolerance: a difference of 0.000001 counts as equal, 0.01 does not. EXPECT_EQ
  // on float colours uses this same operator.
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.500001f, 0.5f, 0.5f));
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) != Color(0.51f, 0.5f, 0.5f));
  Color c = Color::red();
  c[1] = 1.0f;
  EXPECT_EQ(c, Color(1, 1, 0));
  EXPECT_EQ(Color(Vector4{1, 2, 3, 4}), Color(1, 2, 3, 4));
  EXPECT_EQ(Vector4(Color(1, 2, 3, 4)), (Vector4{1, 2, 3, 4}));
}

TEST(Color32Conversions, RoundClampAndBack) {
  // 0.5 · 255 = 127.5 goes to the even neighbour 128.
  EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255));
  // Out-of-range channels saturate, 2 to 255 and −1 to 0, instead of wrapping around in the byte.
  EXPECT_EQ(Color32(Color(2, -1, 0.2f, 0.1f)), Color32(255, 0, 51, 26));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN must be caught before the integer cast, which is undefined for it.
  EXPECT_EQ(Color32(Color(nan, nan, nan, nan)), Color32(0, 0, 0, 0));
  EXPECT_COLOR_NEAR(Color32(255, 128, 0, 51).ToColor(), Color(1, 128.0f / 255.0f, 0, 0.2f), 1e-6f);
  // All 256 byte values must survive the trip to float and back exactly.
  for (int i = 0; i < 256; ++i) {
    auto b = static_cast<std::uint8_t>(i);
    Color32 c(b, b, b, b);
    ASSERT_EQ(Color32(static_cast<Color>(c)), c);
  }
  // Interpolating bytes truncates: 255 · 0.5 = 127.5 becomes 127, where converting from float
  // would give 128.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 3.0f), Color32(200, 100, 50, 255));
}

// Every channel converts on its own, as round-half-to-even of clamp01(v) · 255 in float: each value of a
// sweep over [-0.1, 1.1] (the halves between bytes among them) and the specials, put in one channel at a time
// with distinct values in the others, so a channel mixed up with another or saturated wrongly shows.
TEST(Color32Conversions, EachChannelRoundsItsOwnValue) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto reference = [](float v) -> int {
    const float x = v * 255.0f;
    // Written as a negated comparison so that NaN, for which x > 0 is false, ends up at 0 together
    // with zero and negatives.
    if (!(x > 0.0f)) return 0;
    if (x >= 255.0f) return 255;
    // nearbyint follows the current rounding mode, which by default takes halves to the even
    // integer.
    return static_cast<int>(std::nearbyint(x));
  };
  std::vector<float> values = {0.0f,
                               -0.0f,
                               inf,
                               -inf,
                               nan,
                               1.0f,
                               0.5f / 255.0f,
                               1.5f / 255.0f,
                               254.5f / 255.0f,
                               std::nextafter(1.0f, 2.0f),
                               1e-30f};
  // Times 255 this is k / 10, so the sweep moves in tenths of a byte from −30 to 310; k = 15 lands
  // at the half 1.5.
  for (int k = -300; k <= 3100; ++k) values.push_back(static_cast<float>(k) / 2550.0f);
  // These become the bytes 26, 89, 153 and 217, all different, so swapped channels cannot go
  // unnoticed.
  const float others[4] = {0.1f, 0.35f, 0.6f, 0.85f};
  for (const float v : values)
    for (int channel = 0; channel < 4; ++channel) {
      Color c(others[0], others[1], others[2], others[3]);
      c[channel] = v;
      const Color32 got(c);
      const int bytes[4] = {got.r, got.g, got.b, got.a};
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(bytes[k], reference(k == channel ? v : others[k]))
            << "value " << v << " in channel " << channel;
    }
}

TEST(ColorHSV, ToAndFromRGB) {
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0, 1, 1), Color::red(), 1e-6f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green(), 1e-5f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(2.0f / 3.0f, 1, 1), Color::blue(), 1e-5f);
  // Hue is a fraction of a full turn, so 1 meets 0 again at red.
  EXPECT_COLOR_NEAR(Color::HSVToRGB(1.0f, 1, 1), Color::red(), 1e-6f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0.5f, 0, 0.5f), Color::gray(), 1e-6f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0.5f, 1, 0), Color::black(), 1e-6f);
  // The last argument decides about values above 1: false clamps the 2 to 1, true keeps it.
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0.0f, 1, 2, false), Color::red(), 1e-6f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0.0f, 1, 2, true), Color(2, 0, 0), 1e-6f);
  const Color samples[] = {Color::red(),
                           Color::yellow(),
                           Color(0.2f, 0.4f, 0.6f),
                           Color(0.9f, 0.1f, 0.5f),
                           Color(0.3f, 0.3f, 0.3f),
                           Color(0.1f, 0.8f, 0.2f)};
  for (const Color& c : samples) {
    // The start value −1 is out of range, so a hue left unwritten fails the check below.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c, h, s, v);
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 1.0f);
    EXPECT_COLOR_NEAR(Color::HSVToRGB(h, s, v), Color(c.r, c.g, c.b), 1e-5f);
  }
  float h, s, v;
  Color::RGBToHSV(Color(0, 0, 1), h, s, v);
  EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
  // Black has no hue and its maximum channel is 0, so hue and saturation are defined as 0 rather
  // than divided out.
  Color::RGBToHSV(Color::black(), h, s, v);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(ColorSpace, LinearAndGamma) {
  Color c(0.5f, 0.0f, 1.0f, 0.5f);
  // The sRGB curve takes 0.5 to about 0.214 and leaves 0 and 1 in place; alpha is not converted
  // and stays 0.5.
  EXPECT_COLOR_NEAR(c.linear(), Color(0.214041f, 0.0f, 1.0f, 0.5f), 1e-5f);
  EXPECT_COLOR_NEAR(c.linear().gamma(), c, 1e-4f);
  EXPECT_EQ(Color(1, 2, 3, 4).ToString(), "RGBA(1.000, 2.000, 3.000, 4.000)");
}

}  // namespace
}  // namespace trackway
