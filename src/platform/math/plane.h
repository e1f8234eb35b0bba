// Plane: unit normal and distance (points p on the plane satisfy Dot(normal, p) + distance == 0).
#pragma once

#include "platform/math/mathf.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace trackway {

struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  /// Through three points; the normal follows the engine's winding: normalize(Cross(b − a, c − a)).
  Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

  void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.normalized();
    distance = -Vector3::Dot(normal, inPoint);
  }
  void Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
  }
  void Flip() {
    normal = -normal;
    distance = -distance;
  }
  Plane flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
  }
  void Translate(Vector3 translation) { distance += Vector3::Dot(normal, translation); }
  static Plane Translate(Plane plane, Vector3 translation) {
    plane.Translate(translation);
    return plane;
  }

  constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
    float pointToPlaneDistance = Vector3::Dot(normal, point) + distance;
    return point - normal * pointToPlaneDistance;
  }
  /// Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  /// True on the side the normal points to.
  constexpr bool GetSide(Vector3 point) const { return Vector3::Dot(normal, point) + distance > 0.0f; }
  constexpr bool SameSide(Vector3 a, Vector3 b) const {
    float d0 = GetDistanceToPoint(a), d1 = GetDistanceToPoint(b);
    return (d0 > 0.0f && d1 > 0.0f) || (d0 <= 0.0f && d1 <= 0.0f);
  }
  /// Distance along the ray to the plane in `enter`; false when parallel (enter = 0) or when the plane lies
  /// behind the origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(vdot, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
  }
};

}  // namespace trackway
