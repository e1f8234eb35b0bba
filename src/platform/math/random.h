// Random: the engine's static random API over an injectable generator (ARCHITECTURE §5a).
//
// RandomGenerator is a value type: xorshift128 seeded from an int like the engine's InitState. Random's
// static functions draw from the current generator: Random::Default() unless one was injected with
// SetGenerator (the engine gives each Engine instance its own; tests inject one). Same seed → same sequence.
// Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway {

class RandomGenerator {
 public:
  /// The four words of xorshift128 state (the engine's Random.State).
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend constexpr bool operator==(const State&, const State&) = default;
  };

  explicit RandomGenerator(int seed = 0) { InitState(seed); }

  /// x = seed, then each next word = previous × 1812433253 + 1.
  void InitState(int seed);
  State state() const { return state_; }
  /// An all-zero state (which xorshift cannot leave) is replaced by the state of seed 0.
  void SetState(State s);

  /// Next raw 32-bit value (xorshift128).
  std::uint32_t NextUInt();
  /// Float in [0, 1], both ends included (23 random bits / (2^23 − 1)).
  float Value();
  /// Float in [min, max], both ends included (either order of the arguments).
  float Range(float min, float max);
  /// Int in [min, max): the maximum is excluded; when max <= min the result is min.
  int Range(int min, int max);
  template <typename A, typename B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           (std::is_floating_point_v<A> || std::is_floating_point_v<B>)) float Range(A min, B max) {
    return Range(static_cast<float>(min), static_cast<float>(max));
  }

  /// Point inside (or on) the unit sphere.
  Vector3 InsideUnitSphere();
  /// Point on the unit sphere.
  Vector3 OnUnitSphere();
  /// Point inside (or on) the unit circle.
  Vector2 InsideUnitCircle();
  /// Random rotation (four components in [−1, 1], normalised, as the engine's Random.rotation).
  Quaternion Rotation();
  /// Uniformly distributed rotation.
  Quaternion RotationUniform();
  /// HSV ranges in [0, 1]; colour through Color::HSVToRGB (hdr), alpha lerped in its range.
  Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                 float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                 float alphaMin = 1.0f, float alphaMax = 1.0f);

 private:
  State state_;
};

class Random {
 public:
  using State = RandomGenerator::State;

  /// Reseeds the current generator.
  static void InitState(int seed) { Current().InitState(seed); }
  /// The engine's obsolete `Random.seed = n`: same as InitState(n).
  static void SetSeed(int seed) { Current().InitState(seed); }
  static State state() { return Current().state(); }
  static void SetState(State s) { Current().SetState(s); }

  static float value() { return Current().Value(); }
  static float Range(float min, float max) { return Current().Range(min, max); }
  static int Range(int min, int max) { return Current().Range(min, max); }
  template <typename A, typename B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           (std::is_floating_point_v<A> || std::is_floating_point_v<B>)) static float Range(A min, B max) {
    return Current().Range(static_cast<float>(min), static_cast<float>(max));
  }
  /// The engine's internal name of Range(int, int).
  static int RandomRangeInt(int min, int max) { return Current().Range(min, max); }
  static Vector3 insideUnitSphere() { return Current().InsideUnitSphere(); }
  static Vector3 onUnitSphere() { return Current().OnUnitSphere(); }
  static Vector2 insideUnitCircle() { return Current().InsideUnitCircle(); }
  static Quaternion rotation() { return Current().Rotation(); }
  static Quaternion rotationUniform() { return Current().RotationUniform(); }
  static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                        float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                        float alphaMin = 1.0f, float alphaMax = 1.0f) {
    return Current().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin,
                              alphaMax);
  }

  /// Makes `generator` the one the static API draws from (not owned; it must outlive its use or be unset).
  /// nullptr restores Default().
  static void SetGenerator(RandomGenerator* generator);
  /// The built-in generator (seed 0 at start-up).
  static RandomGenerator& Default();
  /// The generator the static API currently draws from.
  static RandomGenerator& Current();
};

}  // namespace trackway
