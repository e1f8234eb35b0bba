/*
 * Edits keyframe lists and supplies the evaluation paths that the header's inline code hands over:
 * times outside the key range, weighted segments, and curves other than two keys in order. Edits
 * leave the keys sorted by time, because insertion and segment lookup are binary searches. The key
 * list is public, so insertion and evaluation check the order again before relying on it.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Keeps the time control points inside the segment, which the bisection's monotone x(s) depends
// on.
float ClampWeight(float w) {
  if (!(w >= 0.0f)) return 0.0f;  // also NaN
  return w > 1.0f ? 1.0f : w;
}

}  // namespace

namespace curve_detail {

float WeightedSegment(const Keyframe& k0, const Keyframe& k1, float dt, float u, bool outWeighted,
                      bool inWeighted) {
  // Weighted: cubic Bézier in (time, value); solve the time polynomial for the curve parameter.
  double w0 = outWeighted ? ClampWeight(k0.outWeight) : 1.0 / 3.0;
  // An unweighted side uses 1/3, the handle length at which the Bézier form equals the plain
  // Hermite one.
  double w1 = inWeighted ? ClampWeight(k1.inWeight) : 1.0 / 3.0;
  double x1 = w0, x2 = 1.0 - w1;  // control points in normalised time
  double y0 = k0.value, y3 = k1.value;
  // A handle spans weight times dt in time, so its value offset is that span times the slope:
  // weight 0.5, dt 2 and tangent 3 put y1 3 above y0.
  double y1 = y0 + w0 * double{dt} * k0.outTangent;
  double y2 = y3 - w1 * double{dt} * k1.inTangent;
  auto bez = [](double p0, double p1, double p2, double p3, double s) {
    double is = 1.0 - s;
    return is * is * is * p0 + 3.0 * is * is * s * p1 + 3.0 * is * s * s * p2 + s * s * s * p3;
  };
  double target = u;
  double lo = 0.0, hi = 1.0, s = target;
  // Bisection needs no derivative, so flat stretches of x(s) cannot throw it off.
  for (int i = 0; i < 60; ++i) {  // x(s) is monotone for weights in [0, 1]
    s = 0.5 * (lo + hi);
    double x = bez(0.0, x1, x2, 1.0, s);
    if (x < target)
      lo = s;
    else
      hi = s;
  }
  s = 0.5 * (lo + hi);
  return static_cast<float>(bez(y0, y1, y2, y3, s));
}

float WrapTime(WrapMode mode, float t, float first, float last) {
  float len = last - first;
  switch (mode) {
    case WrapMode::Loop: {
      // With keys from 1 to 3, time 3.5 is 2.5 past the start and loops to 1.5; PingPong would
      // mirror it to 2.5. A result that is not finite falls back to the first key's time.
      float r = first + Mathf::Repeat(t - first, len);
      return std::isfinite(r) ? r : first;
    }
    case WrapMode::PingPong: {
      float r = first + Mathf::PingPong(t - first, len);
      return std::isfinite(r) ? r : first;
    }
    default: return t < first ? first : last;
  }
}

}  // namespace curve_detail

void AnimationCurve::SetKeys(std::vector<Keyframe> k) {
  std::stable_sort(k.begin(), k.end(), ByTime);
  keys = std::move(k);
}

Keyframe AnimationCurve::GetKey(int index) const {
  if (index < 0 || index >= length()) return {};
  return keys[static_cast<std::size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::is_sorted(keys.begin(), keys.end(), ByTime)) std::stable_sort(keys.begin(), keys.end(), ByTime);
  auto it = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
  // The search stops at the first key not earlier than the new one, so this single comparison
  // finds a duplicate time.
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe{time, value});
  // Only the new key is smoothed; its neighbours keep the tangents they had.
  if (index >= 0) SmoothTangentsAt(index);
  return index;
}

void AnimationCurve::SmoothTangentsAt(int index) {
  int n = length();
  if (n < 2 || index < 0 || index >= n) return;
  auto slope = [](const Keyframe& a, const Keyframe& b) {
    float dx = b.time - a.time;
    // Keys that share a time have no defined slope and count as flat.
    return dx != 0.0f ? (b.value - a.value) / dx : 0.0f;
  };
  Keyframe& k = keys[static_cast<std::size_t>(index)];
  float m;
  // An end key has one neighbour and takes that slope alone; an inner key with slopes 2 and 4 gets
  // 3.
  if (index == 0)
    m = slope(k, keys[1]);
  else if (index == n - 1)
    m = slope(keys[static_cast<std::size_t>(n - 2)], k);
  else
    m = 0.5f * slope(keys[static_cast<std::size_t>(index - 1)], k) +
        0.5f * slope(k, keys[static_cast<std::size_t>(index + 1)]);
  k.inTangent = m;
  k.outTangent = m;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  Keyframe moved = key;
  float oldTime = keys[static_cast<std::size_t>(index)].time;
  // The key leaves the list before the time check, so it cannot clash with itself when its time is
  // unchanged.
  keys.erase(keys.begin() + index);
  for (const Keyframe& k : keys)
    if (k.time == moved.time) {
      moved.time = oldTime;
      break;
    }
  int r = AddKey(moved);
  if (r < 0) {  // cannot happen after the check above, but never lose a key
    keys.push_back(moved);
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    r = static_cast<int>(
        std::find_if(keys.begin(), keys.end(), [&](const Keyframe& k) { return k.time == moved.time; }) -
        keys.begin());
  }
  return r;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys.erase(keys.begin() + index);
}

float AnimationCurve::EvaluateAnyKeys(float t) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys[0].value;
  if (std::is_sorted(keys.begin(), keys.end(), ByTime)) return EvaluateSorted(keys, t);
  // Evaluation is const, so keys out of order are sorted in a copy, again on each call.
  std::vector<Keyframe> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), ByTime);
  return EvaluateSorted(sorted, t);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below, so one key remains and valueEnd is dropped.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
  float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, 0.0f, tangent}, Keyframe{timeEnd, valueEnd, tangent, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
  // Flat tangents at both ends reduce the Hermite form to 3u² - 2u³: a quarter of the time covers
  // about 0.156 of the value change.
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

}  // namespace trackway
