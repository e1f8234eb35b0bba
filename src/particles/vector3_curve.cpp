/*
 * Evaluates and edits three curves as one vector. Evaluation wraps the time for each axis
 * separately, while the setters give all three axes matching key times and tangents.
 */
#include "particles/vector3_curve.h"

#include <cmath>

#include "platform/core/fields.h"

namespace trackway {

namespace {

// An index outside this axis's keys is ignored, so axes of different lengths can share one call.
// The edit is made on a copy, and the full list goes back through SetKeys.
void SetAxisKey(AnimationCurve& curve, int k, float value, float inTangent, float outTangent) {
  if (k < 0 || k >= curve.length()) return;
  std::vector<Keyframe> keys = curve.keys;
  keys[static_cast<size_t>(k)].value = value;
  keys[static_cast<size_t>(k)].inTangent = inTangent;
  keys[static_cast<size_t>(k)].outTangent = outTangent;
  curve.SetKeys(std::move(keys));
}

void SetAll(Vector3Curve& c, std::vector<Keyframe> keys) {
  c.xCurve.SetKeys(keys);
  c.yCurve.SetKeys(keys);
  // The list is moved only here, after the other two axes have taken their copies.
  c.zCurve.SetKeys(std::move(keys));
  c.timeMultiplier = Vector3(1.0f, 1.0f, 1.0f);
}

}  // namespace

Vector3 Vector3Curve::Evaluate(float t, float scale) const {
  // A multiplier of 2 at t = 0.75 gives 1.5, which wraps to time 0.5: the curve runs twice over t
  // = 0..1.
  return Vector3(xCurve.Evaluate(std::fmod(timeMultiplier.x * t, 1.0f)),
                 yCurve.Evaluate(std::fmod(timeMultiplier.y * t, 1.0f)),
                 zCurve.Evaluate(std::fmod(timeMultiplier.z * t, 1.0f))) *
         scale;
}

void Vector3Curve::SetKey(int k, float x, float y, float z, float inTangent, float outTangent) {
  SetAxisKey(xCurve, k, x, inTangent, outTangent);
  SetAxisKey(yCurve, k, y, inTangent, outTangent);
  SetAxisKey(zCurve, k, z, inTangent, outTangent);
}

void Vector3Curve::SetZero() { SetAll(*this, {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)}); }
void Vector3Curve::SetOne() { SetAll(*this, {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)}); }
void Vector3Curve::SetZeroThreeKeys() {
  SetAll(*this, {Keyframe(0.0f, 0.0f), Keyframe(0.5f, 0.0f), Keyframe(1.0f, 0.0f)});
}

void Vector3Curve::Reflect(Fields& f) {
  f("xCurve", xCurve);
  f("yCurve", yCurve);
  f("zCurve", zCurve);
  f("timeMultiplier", timeMultiplier);
}

void GradientSetting::Reflect(Fields& f) { f("gradient", gradient); }

}  // namespace trackway
