/*
 * Pins down the noise functions from their parts upwards: the rounding helper, the lookup tables,
 * then the 3D and 4D results. Fixed sample values catch a change in the output, and a walk over
 * 4000 points checks its range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "particles/simplex_noise.h"

namespace trackway::testing {
namespace {

TEST(SimplexNoiseTest, FastFloorGivesOneLessAtWholeNumbersAtOrBelowZero) {
  EXPECT_EQ(SimplexNoise::FastFloor(0.0), -1);
  // A truncating cast less one explains these results: -2.0 gives -3, one below the true floor,
  // while -2.5 gives the true floor.
  EXPECT_EQ(SimplexNoise::FastFloor(-2.0), -3);
  EXPECT_EQ(SimplexNoise::FastFloor(-2.5), -3);
  EXPECT_EQ(SimplexNoise::FastFloor(2.5), 2);
  EXPECT_EQ(SimplexNoise::FastFloor(3.0), 3);
}

TEST(SimplexNoiseTest, TablesAreAPermutationAndRankRows) {
  const auto& t = SimplexNoise::tables();
  std::vector<int> p(t.p, t.p + 256);
  std::sort(p.begin(), p.end());
  for (int i = 0; i < 256; ++i) EXPECT_EQ(p[static_cast<size_t>(i)], i);
  // The doubled table repeats the permutation, so entry 300 equals entry 44.
  for (int i = 0; i < 512; ++i) EXPECT_EQ(t.perm[i], t.p[i & 255]);
  EXPECT_EQ(std::vector<int>(t.simplex[0], t.simplex[0] + 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(std::vector<int>(t.simplex[63], t.simplex[63] + 4), (std::vector<int>{3, 2, 1, 0}));
  // x > y, x <= z, y > z cannot hold together: that row is empty.
  EXPECT_EQ(std::vector<int>(t.simplex[40], t.simplex[40] + 4), (std::vector<int>{0, 0, 0, 0}));
  // Each 4D gradient has exactly one zero component.
  for (const auto& g : t.grad4) EXPECT_EQ(std::count(g, g + 4, 0), 1);
}

struct NoiseCase {
  double x, y, z, w;
  double noise3, noise4;
};

TEST(SimplexNoiseTest, RegressionValuesOfOurTables) {
  const NoiseCase cases[] = {
      {0.1, 0.2, 0.3, 0.4, -0.36922446933333319, 0.27492506832479668},
      {1.7, -2.3, 5.1, 0.9, 0.10982188800000074, 0.042396616469404985},
      {-12.25, 40.5, 3.75, -7.5, -0.08718135288065848, -0.027615616063497175},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SimplexNoise::Noise3(c.x, c.y, c.z), c.noise3, 1e-12) << c.x;
    EXPECT_NEAR(SimplexNoise::Noise4(c.x, c.y, c.z, c.w), c.noise4, 1e-12) << c.x;
  }
}

TEST(SimplexNoiseTest, StaysAboutMinusOneToOne) {
  double lo = 0.0, hi = 0.0;
  for (int i = 0; i < 4000; ++i) {
    const double x = i * 0.173, y = i * 0.071 - 30.0, z = i * 0.029;
    const double n3 = SimplexNoise::Noise3(x, y, z), n4 = SimplexNoise::Noise4(x, y, z, i * 0.011);
    lo = std::min({lo, n3, n4});
    hi = std::max({hi, n3, n4});
  }
  EXPECT_GT(lo, -1.1);
  EXPECT_LT(hi, 1.1);
  // The range must also be used: output stuck near zero would pass the two outer bounds but fail
  // here.
  EXPECT_LT(lo, -0.3);
  EXPECT_GT(hi, 0.3);
}

}  // namespace
}  // namespace trackway::testing
