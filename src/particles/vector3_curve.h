#pragma once
// A vector that changes over a particle's life (one curve per axis and a per-axis factor on the time), and
// the holder of one gradient of a system's gradient list.
#include "platform/math/animation_curve.h"
#include "platform/math/gradient.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class Vector3Curve {
 public:
  AnimationCurve xCurve;
  AnimationCurve yCurve;
  AnimationCurve zCurve;
  Vector3 timeMultiplier{1.0f, 1.0f, 1.0f};

  // Each axis at fmod(multiplier × t, 1) (so t = 1 reads time 0, and a negative time stays negative), times
  // scale. An axis without keys gives 0.
  Vector3 Evaluate(float t, float scale = 1.0f) const;
  // The axis curves always exist here; kept so that callers can say what they rely on.
  void EnsureCurves() {}
  bool HasKeys() const { return xCurve.length() > 0 || yCurve.length() > 0 || zCurve.length() > 0; }
  // Key k of every axis that has more than k keys takes the value and tangents; its time stays.
  void SetKey(int k, float x, float y, float z, float inTangent, float outTangent);
  void SetKey(int k, float v) { SetKey(k, v, v, v, 0.0f, 0.0f); }
  void SetZero();
  void SetOne();
  void SetZeroThreeKeys();
  Vector3Curve Clone() const { return *this; }

  void Reflect(Fields& f);
};

// One colour gradient of a system's gradient list.
class GradientSetting {
 public:
  Gradient gradient;

  void CopyTo(GradientSetting& other) const {
    other.gradient.SetKeys(gradient.colorKeys, gradient.alphaKeys);
  }
  void Reflect(Fields& f);
};

}  // namespace trackway
