/*
 * Turns an integer seed into a repeatable stream of 32-bit words and shapes those words into
 * floats, ints, points, rotations and colours. Each draw goes through NextUInt, which advances the
 * four-word state, so the number and order of draws inside a method are part of its seeded result.
 * The static API reaches a generator through one shared pointer slot and falls back to a built-in
 * generator while that slot is null.
 */
#include "platform/math/random.h"

#include <cmath>

namespace trackway {

void RandomGenerator::InitState(int seed) {
  // Seed 0 gives 0, 1, 1812433254 and so on; y is 1 whenever x is 0, so no seed yields the
  // all-zero state.
  std::uint32_t x = static_cast<std::uint32_t>(seed);
  std::uint32_t y = x * 1812433253u + 1u;
  std::uint32_t z = y * 1812433253u + 1u;
  std::uint32_t w = z * 1812433253u + 1u;
  state_ = {x, y, z, w};
}

void RandomGenerator::SetState(State s) {
  if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) {
    InitState(0);
    return;
  }
  state_ = s;
}

std::uint32_t RandomGenerator::NextUInt() {
  // Must be read from s0 before the words shift down; s3 still holds its old value when the last
  // step mixes it with t.
  std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

float RandomGenerator::Value() { return static_cast<float>(NextUInt() & 0x007FFFFFu) * (1.0f / 8388607.0f); }

float RandomGenerator::Range(float min, float max) {
  float t = Value();
  float r = min * t + (1.0f - t) * max;  // t = 1 → min, t = 0 → max, both exactly
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  // Rounding in the blend may land just outside the bounds.
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return r;
}

int RandomGenerator::Range(int min, int max) {
  // Returns without drawing, so an empty range does not advance the sequence.
  if (max <= min) return min;
  // Subtracting in 64 bits keeps wide ranges from overflowing int. Range(-3, 4) has span 7; a raw
  // draw of 10 leaves 3 and returns 0.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  std::uint32_t r = NextUInt() % span;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

Vector3 RandomGenerator::OnUnitSphere() {
  // Equal slices of z cover equal areas of a sphere, so a uniform z spreads points evenly; z = 0.6
  // gives a ring of radius 0.8.
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 RandomGenerator::InsideUnitSphere() {
  Vector3 v = OnUnitSphere();
  // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
  // centre: 0.125 becomes 0.5.
  return v * std::cbrt(Value());
}

Vector2 RandomGenerator::InsideUnitCircle() {
  float theta = Range(0.0f, 2.0f * Mathf::PI);
  float radius = std::sqrt(Value());
  return {radius * std::cos(theta), radius * std::sin(theta)};
}

Quaternion RandomGenerator::Rotation() {
  for (int attempt = 0; attempt < 64; ++attempt) {
    Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // A near-zero quaternion has no usable direction, so it is redrawn, at a cost of four more
    // draws.
    if (Quaternion::Dot(q, q) > 1e-6f) return q.normalized();
  }
  return Quaternion::identity();
}

Quaternion RandomGenerator::RotationUniform() {
  // Shoemake's method.
  float u1 = Value();
  float u2 = Range(0.0f, 2.0f * Mathf::PI);
  float u3 = Range(0.0f, 2.0f * Mathf::PI);
  // a² + b² = 1, so the four components already have unit length up to rounding.
  float a = std::sqrt(1.0f - u1);
  float b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

Color RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                                float valueMin, float valueMax, float alphaMin, float alphaMax) {
  // Separate statements fix the draw order: hue, saturation, value, then alpha.
  float h = Mathf::Lerp(hueMin, hueMax, Value());
  float s = Mathf::Lerp(saturationMin, saturationMax, Value());
  float v = Mathf::Lerp(valueMin, valueMax, Value());
  Color c = Color::HSVToRGB(h, s, v, true);
  c.a = Mathf::Lerp(alphaMin, alphaMax, Value());
  return c;
}

namespace {
RandomGenerator*& CurrentSlot() {
  static RandomGenerator* current = nullptr;
  return current;
}
}  // namespace

void Random::SetGenerator(RandomGenerator* generator) { CurrentSlot() = generator; }

RandomGenerator& Random::Default() {
  static RandomGenerator generator(0);
  return generator;
}

RandomGenerator& Random::Current() {
  RandomGenerator* g = CurrentSlot();
  return g != nullptr ? *g : Default();
}

}  // namespace trackway
