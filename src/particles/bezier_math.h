#pragma once
// The Bernstein forms of the quadratic and cubic Bezier curve and their first derivatives.
#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace trackway {

class BezierMath {
 public:
  static Vector3 QuadraticPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
  }
  // t is not clamped here.
  static Vector3 QuadraticFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    return (p1 - p0) * (2.0f * (1.0f - t)) + (p2 - p1) * (2.0f * t);
  }
  static Vector3 CubicPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
  }
  static Vector3 CubicFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
  }
};

}  // namespace trackway
