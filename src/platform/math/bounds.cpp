/*
 * Answers ray and nearest-point queries on an axis-aligned box, one axis at a time, from its min
 * and max corners.
 */
#include "platform/math/bounds.h"

#include <cmath>

namespace trackway {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  float tmin = Mathf::NegativeInfinity;
  float tmax = Mathf::Infinity;
  Vector3 mn = min(), mx = max();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i];
    float d = ray.direction[i];
    // A ray parallel to these two faces misses if it starts outside them; otherwise this axis sets
    // no limit.
    if (d == 0.0f) {
      if (o < mn[i] || o > mx[i]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    float inv = 1.0f / d;
    float t0 = (mn[i] - o) * inv;
    float t1 = (mx[i] - o) * inv;
    if (t0 > t1) {
      float t = t0;
      t0 = t1;
      t1 = t;
    }
    if (t0 > tmin) tmin = t0;
    if (t1 < tmax) tmax = t1;
    // The ray is inside only where the intervals of the axes overlap: [1, 3] and [4, 6] leave tmin
    // 4 above tmax 3, a miss.
    if (tmin > tmax || tmax < 0.0f) {
      distance = 0.0f;
      return false;
    }
  }
  if (!std::isfinite(tmin)) {  // zero direction inside the box
    distance = 0.0f;
    return ray.direction.sqrMagnitude() == 0.0f;
  }
  distance = tmin;
  return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
  Vector3 mn = min(), mx = max();
  return {Mathf::Clamp(point.x, mn.x, mx.x), Mathf::Clamp(point.y, mn.y, mx.y),
          Mathf::Clamp(point.z, mn.z, mx.z)};
}

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

}  // namespace trackway
