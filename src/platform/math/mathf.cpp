/*
 * Does scalar float maths: half-even rounding, saturating conversion to integers, wrapping and
 * stepping of angles, damped motion, 2-D noise and colour-space curves. The functions keep no
 * state between calls; SmoothDamp's velocity lives with the caller, who passes it back by
 * reference each step. Angles are in degrees, and the angle functions build on Repeat, which
 * brings a difference into one turn before the shorter way round is chosen. PerlinNoise hashes
 * lattice corners through a constant table, so equal inputs give equal noise.
 */
#include "platform/math/mathf.h"

#include <array>

namespace trackway {

float Mathf::Round(float f) {
  if (!std::isfinite(f)) return f;
  float r = std::round(f);  // half away from zero
  // A tie is rounded at half scale and doubled, which forces an even result: 2.5 becomes 1.25,
  // then 1, then 2, while 3.5 becomes 1.75, then 2, then 4.
  if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.0f * std::round(f * 0.5f);
  return r;
}

int Mathf::SaturateToInt(double d) {
  // NaN fails both range comparisons below, so without this test it would reach the cast, which is
  // undefined for values int cannot hold.
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

std::int64_t Mathf::SaturateToInt64(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63 because a double cannot represent the largest int64 exactly; >= keeps 2^63
  // itself away from the cast.
  if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

float Mathf::Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;  // the engine would produce NaN here
  // Floor, unlike truncation, wraps negative t upward: -30 with length 360 gives 330. The clamp
  // absorbs rounding error at either end.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 5 stays 5 within the period of 6 and folds back to 3 - 2 = 1.
  return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Past half a turn the other way is shorter: from 10 to 350 the wrapped 340 becomes -20. Exactly
  // 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float deltaAngle = DeltaAngle(current, target);
  if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
  // Re-expresses target as the equivalent angle nearest current, so the linear step takes the
  // short way: 350 towards 10 by 5 aims at 370 and returns 355.
  target = current + deltaAngle;
  return MoveTowards(current, target, maxDelta);
}

float Mathf::Gamma(float value, float absmax, float gamma) {
  bool negative = value < 0.0f;
  float absval = Abs(value);
  // Magnitudes above absmax pass through unchanged; the curve applies up to absmax and the sign is
  // restored afterwards.
  if (absval > absmax) return negative ? -absval : absval;
  float result = std::pow(absval / absmax, gamma) * absmax;
  return negative ? -result : result;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;  // no time passes: nothing moves (and no division by zero)
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of e^-x, the decay over this step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance used caps the speed; target is then moved to match, and originalTo keeps
  // the real goal for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Prevent overshooting.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // output was just set to originalTo, so this leaves the velocity at zero.
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

constexpr std::array<int, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps indices past the table's end, so callers may pass sums such as X + 1 or A + 1
// directly.
int Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// Quintic easing with zero slope at 0 and 1, which hides seams between cells; 0.5 maps to 0.5.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The low four hash bits choose a gradient direction, and the result is its dot product with the
// offset (x, y) from a corner.
double Grad(int hash, double x, double y) {
  int h = hash & 15;
  double u = h < 8 ? x : y;
  double v = h < 4 ? y : ((h == 12 || h == 14) ? x : 0.0);
  return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

double LerpD(double t, double a, double b) { return a + t * (b - a); }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  double fx = std::floor(static_cast<double>(x));
  double fy = std::floor(static_cast<double>(y));
  // Lattice coordinates wrap at 256; reduce in double so huge inputs never overflow an int.
  int X = static_cast<int>(fx - 256.0 * std::floor(fx / 256.0)) & 255;
  // Floor also brings negative cells into range: -1 becomes 255.
  int Y = static_cast<int>(fy - 256.0 * std::floor(fy / 256.0)) & 255;
  double xf = static_cast<double>(x) - fx;
  double yf = static_cast<double>(y) - fy;
  double u = Fade(xf);
  double v = Fade(yf);
  int A = Perm(X) + Y;
  int B = Perm(X + 1) + Y;
  int AA = Perm(A), AB = Perm(A + 1), BA = Perm(B), BB = Perm(B + 1);
  // Blends the four corner contributions along x, then along y. Offsets to the far corners are
  // reduced by 1 because they are measured from those corners.
  double n = LerpD(v, LerpD(u, Grad(Perm(AA), xf, yf), Grad(Perm(BA), xf - 1.0, yf)),
                   LerpD(u, Grad(Perm(AB), xf, yf - 1.0), Grad(Perm(BB), xf - 1.0, yf - 1.0)));
  double r = (n + 1.0) * 0.5;
  if (r < 0.0) r = 0.0;
  if (r > 1.0) r = 1.0;
  return static_cast<float>(r);
}

float Mathf::GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
  // From 1 upwards a plain power replaces the offset curve; both give 1 at 1.
  return std::pow(value, 2.2f);
}

float Mathf::LinearToGammaSpace(float value) {
  if (value <= 0.0f) return 0.0f;
  if (value <= 0.0031308f) return 12.92f * value;
  if (value < 1.0f) return 1.055f * std::pow(value, 0.4166667f) - 0.055f;
  return std::pow(value, 0.45454545f);
}

}  // namespace trackway
