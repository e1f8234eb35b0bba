#pragma once
// World-space shape primitives and the ray and overlap tests between them, shared by the colliders, the
// broad phase and the triangle hierarchy of mesh colliders.
#include <limits>

#include "platform/math/vector3.h"

namespace trackway::physics_geometry {

// An axis-aligned box by its corners.
struct Aabb {
  Vector3 min;
  Vector3 max;

  static Aabb Union(const Aabb& a, const Aabb& b) {
    return {Vector3::Min(a.min, b.min), Vector3::Max(a.max, b.max)};
  }
  bool Contains(const Aabb& inner) const {
    return min.x <= inner.min.x && min.y <= inner.min.y && min.z <= inner.min.z && inner.max.x <= max.x &&
           inner.max.y <= max.y && inner.max.z <= max.z;
  }
  // No side of inner lies outside this box; unlike Contains, a NaN coordinate (which no comparison orders)
  // does not count as outside. For structure checks.
  bool Encloses(const Aabb& inner) const {
    return !(inner.min.x < min.x || inner.min.y < min.y || inner.min.z < min.z || inner.max.x > max.x ||
             inner.max.y > max.y || inner.max.z > max.z);
  }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  float Perimeter() const {
    Vector3 d = max - min;
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
  }
  Aabb Fattened(float margin) const {
    Vector3 m{margin, margin, margin};
    return {min - m, max + m};
  }
};

// A ray segment prepared for slab tests against many boxes.
struct RaySegment {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 inverse;    // 1 / direction per axis (infinite along axes the ray does not move on)
  float maxDistance = std::numeric_limits<float>::infinity();

  RaySegment(Vector3 o, Vector3 d, float maxT);
};

// Entry distance of the ray into the box within [0, maxT] (0 when the origin is inside); false when missed.
bool RayHitsAabb(const RaySegment& ray, const Aabb& box, float maxT, float& entry);

// An oriented box: orthonormal axes and half extents along them.
struct Obb {
  Vector3 center;
  Vector3 axis[3];
  Vector3 half;
};

struct Sphere {
  Vector3 center;
  float radius = 0;
};

// Segment a-b swept by a radius.
struct Capsule {
  Vector3 a;
  Vector3 b;
  float radius = 0;
};

struct Triangle {
  Vector3 a;
  Vector3 b;
  Vector3 c;
};

struct RayResult {
  float distance = 0;
  Vector3 normal;
};

// Ray tests: a ray whose origin lies inside a solid shape does not hit it, as with the engine's colliders.
bool RayObb(const Vector3& origin, const Vector3& dir, const Obb& box, float maxT, RayResult& out);
bool RaySphere(const Vector3& origin, const Vector3& dir, const Sphere& s, float maxT, RayResult& out);
bool RayCapsule(const Vector3& origin, const Vector3& dir, const Capsule& c, float maxT, RayResult& out);
// Möller–Trumbore; frontFace tells whether the ray meets the side that Cross(b - a, c - a) points to.
bool RayTriangle(const Vector3& origin, const Vector3& dir, const Triangle& t, float maxT, float& distance,
                 bool& frontFace);

Aabb BoundsOf(const Obb& box);
Aabb BoundsOf(const Sphere& s);
Aabb BoundsOf(const Capsule& c);
Aabb BoundsOf(const Triangle& t);

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
Vector3 ClosestPointOnObb(const Vector3& p, const Obb& box);
Vector3 ClosestPointOnTriangle(const Vector3& p, const Triangle& t);
// Squared distance between segments p1-q1 and p2-q2.
float SqDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
float SqDistanceSegmentObb(const Vector3& a, const Vector3& b, const Obb& box);
float SqDistanceSegmentTriangle(const Vector3& a, const Vector3& b, const Triangle& t);

bool ObbOverlapsObb(const Obb& a, const Obb& b);
bool TriangleOverlapsObb(const Triangle& t, const Obb& box);
bool SphereOverlapsTriangle(const Sphere& s, const Triangle& t);
bool CapsuleOverlapsTriangle(const Capsule& c, const Triangle& t);

}  // namespace trackway::physics_geometry
