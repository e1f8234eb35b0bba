// AnimationCurve: keyframed float curve, evaluated with cubic Hermite segments (weighted segments as cubic
// Bézier), as the engine's AnimationCurve.
#pragma once

#include <algorithm>
#include <cmath>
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
  /// Value at time t (0 for an empty curve, the key's value for a single key). Inline for the usual two
  /// keys in order (loops evaluate curves for every particle), through EvaluateAnyKeys otherwise.
  float Evaluate(float t) const;

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  float EvaluateAnyKeys(float t) const;
  float EvaluateSorted(const std::vector<Keyframe>& k, float t) const;
  void SmoothTangentsAt(int index);
};

namespace curve_detail {

// The time t moved into [first, last] by a wrap mode (t outside that span).
float WrapTime(WrapMode mode, float t, float first, float last);
// A segment with a weighted tangent (a cubic Bézier in time and value): u is t's fraction of the segment's
// duration dt.
float WeightedSegment(const Keyframe& k0, const Keyframe& k1, float dt, float u, bool outWeighted,
                      bool inWeighted);

// The value at t of the segment from k0 to k1 (k0.time < t < k1.time when dt > 0).
inline float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float t) {
  float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // step
  float u = (t - k0.time) / dt;
  bool outWeighted = (k0.weightedMode & static_cast<int>(WeightedMode::Out)) != 0;
  bool inWeighted = (k1.weightedMode & static_cast<int>(WeightedMode::In)) != 0;
  if (outWeighted || inWeighted) return WeightedSegment(k0, k1, dt, u, outWeighted, inWeighted);
  // Cubic Hermite with tangents scaled to the segment.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  float u2 = u * u;
  float u3 = u2 * u;
  float a = 2.0f * u3 - 3.0f * u2 + 1.0f;
  float b = u3 - 2.0f * u2 + u;
  float c = u3 - u2;
  float d = -2.0f * u3 + 3.0f * u2;
  return a * k0.value + b * m0 + c * m1 + d * k1.value;
}

}  // namespace curve_detail

inline float AnimationCurve::EvaluateSorted(const std::vector<Keyframe>& k, float t) const {
  float first = k.front().time;
  float last = k.back().time;
  if (std::isnan(t)) t = first;
  if (t < first)
    t = curve_detail::WrapTime(preWrapMode, t, first, last);
  else if (t > last)
    t = curve_detail::WrapTime(postWrapMode, t, first, last);
  if (t <= first) return k.front().value;
  if (t >= last) return k.back().value;
  // first < t < last, so the key after t is neither the first nor past the last (with two keys, the second)
  auto it = k.size() == 2 ? k.begin() + 1
                          : std::upper_bound(k.begin(), k.end(), t,
                                             [](float v, const Keyframe& key) { return v < key.time; });
  return curve_detail::EvaluateSegment(*(it - 1), *it, t);
}

inline float AnimationCurve::Evaluate(float t) const {
  // Two keys in order, the usual curve, without a call.
  if (keys.size() == 2 && !(keys[1].time < keys[0].time)) return EvaluateSorted(keys, t);
  return EvaluateAnyKeys(t);
}

}  // namespace trackway
