/*
 * Evaluates three- and four-dimensional simplex noise. A point is skewed onto an integer lattice
 * to find its cell, the order of its offsets inside that cell picks the simplex, and each corner
 * adds a gradient term that fades to zero with distance. Three dimensions branch on that order
 * directly; four look it up in the rank table. Build fills the tables, and tables() hands out one
 * constant instance that the noise functions only read, so threads can share it.
 */
#include "particles/simplex_noise.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace trackway {

namespace {

SimplexNoise::Tables Build() {
  SimplexNoise::Tables t{};
  const int g3[12][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                         {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1}};
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 3; ++k) t.grad3[i][k] = g3[i][k];
  // The 32 vectors with one zero component and +-1 in the other three: zero position, then the sign bits.
  int n = 0;
  for (int zero = 0; zero < 4; ++zero)
    for (int signs = 0; signs < 8; ++signs) {
      int bit = 0;
      for (int k = 0; k < 4; ++k) {
        if (k == zero) {
          t.grad4[n][k] = 0;
          t.grad4d[n][k] = 0.0;
          continue;
        }
        // The first non-zero component takes the highest of the three sign bits: zero = 1 with
        // signs = 4 (binary 100) fills row 12 with (-1, 0, 1, 1).
        t.grad4[n][k] = ((signs >> (2 - bit)) & 1) ? -1 : 1;
        t.grad4d[n][k] = t.grad4[n][k];
        ++bit;
      }
      ++n;
    }
  // Our own fixed permutation: a Fisher-Yates shuffle driven by a fixed linear congruential sequence.
  for (int i = 0; i < 256; ++i) t.p[i] = i;
  std::uint32_t state = 20261219u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    // The high half of the 64-bit product scales the state to 0..i: a state of 2^31 with i = 255
    // gives 128. A 32-bit product would lose exactly those bits.
    const int j =
        static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint64_t>(i + 1)) >> 32);
    const int tmp = t.p[i];
    t.p[i] = t.p[j];
    t.p[j] = tmp;
  }
  // The table is stored twice so that a lookup at up to 255 + 1 + 255 = 511 needs no second wrap.
  for (int i = 0; i < 512; ++i) t.perm[i] = t.p[i & 255];
  // Rank table: for each comparison code, how many of the six comparisons each coordinate wins.
  for (int c = 0; c < 64; ++c) {
    const bool xy = c & 32, xz = c & 16, yz = c & 8, xw = c & 4, yw = c & 2, zw = c & 1;
    // Code 63, where x > y > z > w, gives the ranks 3, 2, 1, 0.
    const int rank[4] = {xy + xz + xw, !xy + yz + yw, !xz + !yz + zw, !xw + !yw + !zw};
    int seen = 0;
    for (int k = 0; k < 4; ++k) seen |= 1 << rank[k];
    // Contradictory codes repeat a rank and get a row of zeros: code 40 says x > y and y > z but
    // not x > z, and its ranks come out as 1, 1, 1, 3.
    for (int k = 0; k < 4; ++k) t.simplex[c][k] = seen == 15 ? rank[k] : 0;
  }
  return t;
}

// The F constants skew a point onto the lattice; the G constants bring lattice coordinates back.
constexpr double F3 = 1.0 / 3.0;
constexpr double G3 = 1.0 / 6.0;
constexpr double F4 = 0.30901700258255005;
constexpr double G4 = 0.13819659948349;
// n × G4 as the noise's constants give them.
constexpr double kCornerOffsets[5] = {0.0, G4, 0.27639319896698, 0.41458979845047, 0.55278639793396};

// FastFloor, inline: the noise takes four per call. Mathf::SaturateToInt's truncation written out.
inline int Floor(double v) {
  int i;
  // NaN and out-of-range values are sorted out before the cast, which would be undefined for them.
  // NaN ends up as -1, since v > 0 is false for it below.
  if (std::isnan(v))
    i = 0;
  else if (v >= 2147483647.0)
    i = std::numeric_limits<int>::max();
  else if (v <= -2147483648.0)
    i = std::numeric_limits<int>::min();
  else
    i = static_cast<int>(v);
  // The smallest int is left as it is, because subtracting 1 would overflow.
  return v > 0.0 ? i : i - (i > std::numeric_limits<int>::min() ? 1 : 0);
}

}  // namespace

const SimplexNoise::Tables& SimplexNoise::tables() {
  static const Tables t = Build();  // built once, under the language's one-time initialisation guard
  return t;
}

int SimplexNoise::FastFloor(double v) { return Floor(v); }

double SimplexNoise::Noise3(double x, double y, double z) {
  const Tables& T = tables();
  const double s = (x + y + z) * F3;
  const int i = Floor(x + s), j = Floor(y + s), k = Floor(z + s);
  // The sum is taken in double, so saturated cell indices cannot overflow an int.
  const double t = (static_cast<double>(i) + j + k) * G3;
  const double x0 = x - (i - t), y0 = y - (j - t), z0 = z - (k - t);
  int i1, j1, k1, i2, j2, k2;
  // Finds the second and third corners by stepping along the largest offset first, then the next.
  // Offsets (0.5, 0.25, 0.125) give (1, 0, 0) and then (1, 1, 0).
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
    } else {
      i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
    }
  } else {
    if (y0 < z0) {
      i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
      i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
    } else {
      i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    }
  }
  // A corner reached by n unit steps gets n × G3 added back to each axis, so the last corner lies
  // at x0 - 0.5, y0 - 0.5, z0 - 0.5.
  const double x1 = x0 - i1 + G3, y1 = y0 - j1 + G3, z1 = z0 - k1 + G3;
  const double x2 = x0 - i2 + 2.0 * G3, y2 = y0 - j2 + 2.0 * G3, z2 = z0 - k2 + 2.0 * G3;
  const double x3 = x0 - 1.0 + 3.0 * G3, y3 = y0 - 1.0 + 3.0 * G3, z3 = z0 - 1.0 + 3.0 * G3;
  // The pattern repeats every 256 cells on each axis; the mask also brings negative indices into
  // range, -1 becoming 255.
  const int ii = i & 255, jj = j & 255, kk = k & 255;
  const int* perm = T.perm;
  const int g0 = perm[ii + perm[jj + perm[kk]]] % 12;
  const int g1 = perm[ii + i1 + perm[jj + j1 + perm[kk + k1]]] % 12;
  const int g2 = perm[ii + i2 + perm[jj + j2 + perm[kk + k2]]] % 12;
  const int g3 = perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]] % 12;
  auto corner = [&](double r, int g, double cx, double cy, double cz) {
    double tc = r - cx * cx - cy * cy - cz * cz;
    // Must be tested before squaring, which would turn a negative value into a positive weight.
    if (tc < 0.0) return 0.0;
    tc *= tc;
    return tc * tc * Dot3(T.grad3[g], cx, cy, cz);
  };
  const double n = corner(0.5, g0, x0, y0, z0) + corner(0.6, g1, x1, y1, z1) + corner(0.6, g2, x2, y2, z2) +
                   corner(0.6, g3, x3, y3, z3);
  return 32.0 * n;
}

double SimplexNoise::Noise4(double x, double y, double z, double w) {
  const Tables& T = tables();
  const double s = (x + y + z + w) * F4;
  const int i = Floor(x + s), j = Floor(y + s), k = Floor(z + s), l = Floor(w + s);
  const double t = (static_cast<double>(i) + j + k + l) * G4;
  const double x0 = x - (i - t), y0 = y - (j - t), z0 = z - (k - t), w0 = w - (l - t);
  // The bit order has to match the decoding in Build, as the code is the row number in the rank
  // table.
  const int c = (x0 > y0 ? 32 : 0) + (x0 > z0 ? 16 : 0) + (y0 > z0 ? 8 : 0) + (x0 > w0 ? 4 : 0) +
                (y0 > w0 ? 2 : 0) + (z0 > w0 ? 1 : 0);
  const int* sc = T.simplex[c];
  const int ii = i & 255, jj = j & 255, kk = k & 255, ll = l & 255;
  const int* perm = T.perm;
  double n = 0.0;
  // Corner 0 at the cell origin, corners 1..3 by rank, corner 4 at (1, 1, 1, 1).
  for (int corner = 0; corner <= 4; ++corner) {
    int oi = 0, oj = 0, ok = 0, ol = 0;
    if (corner >= 1 && corner <= 3) {
      // Corner 1 steps along the axis of rank 3, corner 2 along ranks 3 and 2, corner 3 along
      // ranks 3 to 1.
      const int threshold = 4 - corner;
      oi = sc[0] >= threshold, oj = sc[1] >= threshold, ok = sc[2] >= threshold, ol = sc[3] >= threshold;
    } else if (corner == 4) {
      oi = oj = ok = ol = 1;
    }
    const double off = kCornerOffsets[corner];
    const double cx = x0 - oi + off, cy = y0 - oj + off, cz = z0 - ok + off, cw = w0 - ol + off;
    double tc = (corner == 0 ? 0.5 : 0.6) - cx * cx - cy * cy - cz * cz - cw * cw;
    if (tc < 0.0) continue;
    // The permutation holds 0..255, so & 31 is % 32.
    const int g = perm[ii + oi + perm[jj + oj + perm[kk + ok + perm[ll + ol]]]] & 31;
    tc *= tc;
    const double* G = T.grad4d[g];
    n += tc * tc * (G[0] * cx + G[1] * cy + G[2] * cz + G[3] * cw);
  }
  return 27.0 * n;
}

}  // namespace trackway
