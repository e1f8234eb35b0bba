// AnimationCurve: keyframed float curve, evaluated with cubic Hermite segments (weighted segments as cubic
// Bézier), as the engine's AnimationCurve.
#pragma once

#include <vector>

namespace trackway {

/// Which tangent weights of a key take part (the engine's WeightedMode).
enum class WeightedMode : int { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  /// Slopes (value per time) arriving at / leaving the key. An infinite tangent makes the segment a step.
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  /// WeightedMode as int (0 none, 1 in, 2 out, 3 both).
  int weightedMode = 0;
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_,
                     float outWeight_)
      : time(time_),
        value(value_),
        inTangent(inTangent_),
        outTangent(outTangent_),
        inWeight(inWeight_),
        outWeight(outWeight_) {}
};

/// The engine's values: Default 0, Once = Clamp 1, Loop 2, PingPong 4, ClampForever 8.
enum class WrapMode : int { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationCurve {
 public:
  /// Kept sorted by time by every member function; Evaluate copes with keys assigned out of order.
  std::vector<Keyframe> keys;
  /// Before the first key / after the last: Default, Once, Clamp, ClampForever hold the end value; Loop
  /// repeats the curve; PingPong mirrors it.
  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) { SetKeys(std::move(k)); }

  /// Replaces the keys (sorted by time, stable).
  void SetKeys(std::vector<Keyframe> k);
  /// Number of keys.
  int length() const { return static_cast<int>(keys.size()); }
  /// Key by index; out of range gives a default Keyframe.
  Keyframe GetKey(int index) const;

  /// Inserts a key; returns its index, or −1 when a key at that time already exists.
  int AddKey(const Keyframe& key);
  /// Inserts a key with smooth tangents (the average of the slopes to its neighbours); −1 when the time
  /// exists.
  int AddKey(float time, float value);
  /// Replaces key `index` with `key` and re-sorts; if another key already sits at key.time, the old key's
  /// time is kept. Returns the key's new index, or −1 (no change) for an index out of range.
  int MoveKey(int index, const Keyframe& key);
  /// Removes key `index`; out of range does nothing.
  void RemoveKey(int index);
  /// Value at time t (0 for an empty curve, the key's value for a single key).
  float Evaluate(float t) const;

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  float EvaluateSorted(const std::vector<Keyframe>& k, float t) const;
  void SmoothTangentsAt(int index);
};

}  // namespace trackway
