#pragma once
// Three- and four-dimensional simplex noise over fixed tables (a permutation of 0..255 of our own, the 12
// edge gradients of a cube, the 32 four-dimensional gradients with one zero component, and the rank table of
// the 64 comparison codes). The tables are built once, at the first use, whichever thread makes it, and never
// change; instances carry no state.
namespace trackway {

class SimplexNoise {
 public:
  // About -1..1.
  static double Noise3(double x, double y, double z);
  static double Noise4(double x, double y, double z, double w);
  // (int)v when v > 0, else (int)v - 1: whole numbers at or below 0 give one less than their floor.
  static int FastFloor(double v);
  static double Dot2(const int* g, double x, double y) { return g[0] * x + g[1] * y; }
  static double Dot3(const int* g, double x, double y, double z) { return g[0] * x + g[1] * y + g[2] * z; }
  static double Dot4(const int* g, double x, double y, double z, double w) {
    return g[0] * x + g[1] * y + g[2] * z + g[3] * w;
  }

  struct Tables {
    int grad3[12][3];
    int grad4[32][4];
    // grad4 as doubles (exact), so the four-dimensional noise converts no gradient component per corner.
    double grad4d[32][4];
    int p[256];
    int perm[512];
    int simplex[64][4];
  };
  static const Tables& tables();
};

}  // namespace trackway
