// Bounds: axis-aligned box by centre and extents (half size). Contains and Intersects include the faces.
#pragma once

#include <string>

#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace trackway {

struct Bounds {
  Vector3 center;
  /// Half the size.
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetSize(Vector3 s) { extents = s * 0.5f; }
  void SetMin(Vector3 v) { SetMinMax(v, max()); }
  void SetMax(Vector3 v) { SetMinMax(min(), v); }
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }

  /// Grows to include the point.
  void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  /// Grows the size by amount along each axis (the extents by half of it).
  void Expand(float amount) {
    amount *= 0.5f;
    extents += Vector3{amount, amount, amount};
  }
  void Expand(Vector3 amount) { extents += amount * 0.5f; }

  constexpr bool Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  constexpr bool Intersects(const Bounds& b) const {
    Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
  }
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
  /// Slab test. `distance` is the entry distance along the ray; as in the engine it is negative when the ray
  /// starts inside the box. False when the box is missed or lies wholly behind the origin.
  bool IntersectRay(const Ray& ray, float& distance) const;
  /// The point itself when inside, otherwise the nearest point on the box.
  Vector3 ClosestPoint(Vector3 point) const;
  /// Squared distance from the point to the box (0 inside).
  float SqrDistance(Vector3 point) const;

  std::string ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace trackway
