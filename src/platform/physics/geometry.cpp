/*
 * Holds the intersection mathematics for rays, boxes, spheres, capsules and triangles. The
 * functions keep no state and work on world-space values passed in. Ray tests narrow an interval
 * of distances or solve a quadratic, and they rely on a unit direction. Overlap tests either look
 * for a separating axis or compare a squared distance with a squared radius, building on the
 * closest-point functions. Shapes that just touch count as overlapping, subject to rounding.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace trackway::physics_geometry {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Comp(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Minimum of a convex function on [0, 1] by golden-section search (enough steps for float precision).
template <class F>
float MinimumOnUnit(F&& f) {
  // This ratio satisfies r * r = 1 - r, so after each cut one of the two inner samples lands where
  // the next step needs it and only one new evaluation is required. The first samples are near
  // 0.382 and 0.618; after a cut to [0, 0.618] the old 0.382 serves as the upper one.
  constexpr float kRatio = 0.61803398875f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 48; ++i) {
    // For a convex function, f1 <= f2 means a minimum lies at or left of x2, so the part beyond x2
    // can go.
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = f(x2);
    }
  }
  // The search only approaches the ends of the interval, so they are evaluated directly. The
  // result is a sampled value, so apart from rounding it can exceed the true minimum but not
  // undercut it.
  return std::min({f1, f2, f(0.0f), f(1.0f)});
}

}  // namespace

RaySegment::RaySegment(Vector3 o, Vector3 d, float maxT) : origin(o), direction(d), maxDistance(maxT) {
  inverse = {d.x != 0.0f ? 1.0f / d.x : kInf, d.y != 0.0f ? 1.0f / d.y : kInf,
             d.z != 0.0f ? 1.0f / d.z : kInf};
}

// Intersects the ray's intervals between the three pairs of sides: the latest entry must not come
// after the earliest exit. The limit is maxT rather than the segment's own maxDistance. Starting
// tmin at 0 gives an entry of 0 for an origin inside the box.
bool RayHitsAabb(const RaySegment& ray, const Aabb& box, float maxT, float& entry) {
  float tmin = 0.0f, tmax = maxT;
  for (int i = 0; i < 3; ++i) {
    float o = Comp(ray.origin, i), lo = Comp(box.min, i), hi = Comp(box.max, i);
    // Tested apart because the inverse is infinite here, and an origin exactly on a side would
    // give 0 times infinity, which is NaN.
    if (Comp(ray.direction, i) == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float inv = Comp(ray.inverse, i);
    float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  entry = tmin;
  return true;
}

// Projects the ray on the box's axes and works as an axis-aligned test there, remembering which
// axis gave the latest entry, as that face supplies the normal.
bool RayObb(const Vector3& origin, const Vector3& dir, const Obb& box, float maxT, RayResult& out) {
  Vector3 rel = origin - box.center;
  float tmin = -kInf, tmax = kInf;
  int entryAxis = -1;
  float entrySign = 0.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float o = Vector3::Dot(rel, box.axis[i]);
    float d = Vector3::Dot(dir, box.axis[i]);
    float h = Comp(box.half, i);
    // One axis on or beyond its face is enough to be not inside. A box with zero extent on some
    // axis therefore never contains the origin.
    if (std::fabs(o) >= h) inside = false;
    if (std::fabs(d) < 1e-12f) {
      if (std::fabs(o) > h) return false;
      continue;
    }
    // The sign of d decides which face comes first. With h 1, o 3 and d -0.5 the near distance is
    // 4, the far one is 8, and the normal points along the positive axis.
    float tNear = d > 0.0f ? (-h - o) / d : (h - o) / d;
    float tFar = d > 0.0f ? (h - o) / d : (-h - o) / d;
    if (tNear > tmin) {
      tmin = tNear;
      entryAxis = i;
      entrySign = d > 0.0f ? -1.0f : 1.0f;
    }
    tmax = std::min(tmax, tFar);
    if (tmin > tmax) return false;
  }
  // An origin inside does not hit, and a negative tmin means that the entry lies behind the
  // origin.
  if (inside || entryAxis < 0 || tmin < 0.0f || tmin > maxT) return false;
  out.distance = tmin;
  out.normal = box.axis[entryAxis] * entrySign;
  return true;
}

bool RaySphere(const Vector3& origin, const Vector3& dir, const Sphere& s, float maxT, RayResult& out) {
  Vector3 m = origin - s.center;
  float b = Vector3::Dot(m, dir);
  float c = Vector3::Dot(m, m) - s.radius * s.radius;
  // Strictly less than zero, so an origin exactly on the surface is not inside and can still hit
  // at distance 0.
  if (c < 0.0f || s.radius <= 0.0f) return false;  // inside
  if (b > 0.0f) return false;                      // outside and pointing away
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  // Rounding could push the root slightly below zero for an origin near the surface, hence the
  // clamp.
  float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxT) return false;
  out.distance = t;
  out.normal = ((origin + dir * t) - s.center).normalized();
  return true;
}

bool RayCapsule(const Vector3& origin, const Vector3& dir, const Capsule& cap, float maxT, RayResult& out) {
  float r2 = cap.radius * cap.radius;
  if (cap.radius <= 0.0f) return false;
  // The whole capsule is checked first. An origin in its middle part may be outside both end
  // spheres, and without this line the ray would hit one of them from within.
  if ((origin - ClosestPointOnSegment(origin, cap.a, cap.b)).sqrMagnitude() < r2) return false;
  bool found = false;
  RayResult best;
  // best.distance serves as a shrinking limit, so a later candidate cannot replace a nearer one.
  best.distance = maxT;
  RayResult r;
  for (const Vector3& end : {cap.a, cap.b}) {
    if (RaySphere(origin, dir, {end, cap.radius}, best.distance, r) &&
        (!found || r.distance < best.distance)) {
      best = r;
      found = true;
    }
  }
  // The cylinder between the two end spheres.
  Vector3 ab = cap.b - cap.a;
  float dd = Vector3::Dot(ab, ab);
  // With practically coincident ends the capsule is a sphere, which the loop above has already
  // handled.
  if (dd > 1e-12f) {
    Vector3 m = origin - cap.a;
    float md = Vector3::Dot(m, ab), nd = Vector3::Dot(dir, ab), mn = Vector3::Dot(m, dir);
    // The quadratic for the infinite cylinder, multiplied through by dd so that the axis needs no
    // normalising. This form of a is right only for a unit direction.
    float a = dd - nd * nd;
    float k = Vector3::Dot(m, m) - r2;
    float c = dd * k - md * md;
    // If a is near zero the ray runs along the axis, and if c is negative the origin is within the
    // infinite cylinder but past an end. In both cases only an end sphere can be entered.
    if (std::fabs(a) > 1e-12f && c >= 0.0f) {
      float b = dd * mn - nd * md;
      float disc = b * b - a * c;
      if (disc >= 0.0f) {
        // For a capsule from (0,0,0) to (0,2,0) with radius 1 and a ray from (-3,1,0) along +x, a
        // is 4, b is -12 and c is 32, so t is 2.
        float t = (-b - std::sqrt(disc)) / a;
        float s = md + t * nd;
        // s is the position along the axis times dd; outside 0 to dd the point is on the endless
        // cylinder but not on this capsule.
        if (t >= 0.0f && s >= 0.0f && s <= dd && t <= best.distance) {
          Vector3 p = origin + dir * t;
          Vector3 axisPoint = cap.a + ab * (s / dd);
          best.distance = t;
          best.normal = (p - axisPoint).normalized();
          found = true;
        }
      }
    }
  }
  if (!found || best.distance > maxT) return false;
  out = best;
  return true;
}

bool RayTriangle(const Vector3& origin, const Vector3& dir, const Triangle& tri, float maxT, float& distance,
                 bool& frontFace) {
  Vector3 e1 = tri.b - tri.a, e2 = tri.c - tri.a;
  Vector3 p = Vector3::Cross(dir, e2);
  float det = Vector3::Dot(e1, p);
  // A determinant near zero means that the ray is parallel to the triangle's plane or the triangle
  // has almost no area. The absolute value lets both faces through, leaving the caller to decide
  // on back faces.
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  Vector3 s = origin - tri.a;
  // u and v are the weights of corners b and c at the crossing point. It lies in the triangle when
  // both are non-negative and their sum is at most 1, so edges count as hits.
  float u = Vector3::Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  Vector3 q = Vector3::Cross(s, e1);
  float v = Vector3::Dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  float t = Vector3::Dot(e2, q) * inv;
  if (t < 0.0f || t > maxT) return false;
  distance = t;
  frontFace = det > 0.0f;  // det = -Dot(dir, Cross(e1, e2))
  return true;
}

Aabb BoundsOf(const Obb& box) {
  Vector3 e;
  for (int j = 0; j < 3; ++j) {
    float ext = 0.0f;
    // Each box axis adds the size of its component times its half extent. Half extents of 1 turned
    // 45 degrees about z reach 0.707 + 0.707 = 1.414 on x.
    for (int i = 0; i < 3; ++i) ext += std::fabs(Comp(box.axis[i], j)) * Comp(box.half, i);
    e[j] = ext;
  }
  return {box.center - e, box.center + e};
}

Aabb BoundsOf(const Sphere& s) {
  Vector3 r{s.radius, s.radius, s.radius};
  return {s.center - r, s.center + r};
}

Aabb BoundsOf(const Capsule& c) {
  Vector3 r{c.radius, c.radius, c.radius};
  return {Vector3::Min(c.a, c.b) - r, Vector3::Max(c.a, c.b) + r};
}

Aabb BoundsOf(const Triangle& t) {
  return {Vector3::Min(t.a, Vector3::Min(t.b, t.c)), Vector3::Max(t.a, Vector3::Max(t.b, t.c))};
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float dd = Vector3::Dot(ab, ab);
  // Avoids dividing by almost zero when the segment is a point.
  if (dd <= 1e-12f) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / dd, 0.0f, 1.0f);
  return a + ab * t;
}

// Clamps each coordinate in the box's own frame. A point inside is returned unchanged apart from
// rounding, so callers see a distance of about 0.
Vector3 ClosestPointOnObb(const Vector3& p, const Obb& box) {
  Vector3 d = p - box.center;
  Vector3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    float h = Comp(box.half, i);
    float dist = std::clamp(Vector3::Dot(d, box.axis[i]), -h, h);
    q += box.axis[i] * dist;
  }
  return q;
}

// Decides which feature of the triangle is nearest, trying corners and edges before the face. The
// final formula holds only for points that project into the interior, so the earlier returns must
// stay ahead of it.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Triangle& t) {
  const Vector3& a = t.a;
  const Vector3& b = t.b;
  const Vector3& c = t.c;
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  Vector3 bp = p - b;
  float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // vc is the unscaled weight of corner c; at or below zero, the point projects on or beyond edge
  // ab. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so v is 0.25
  // and the answer is (1,0,0).
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
    float v = d1 / (d1 - d3);
    return a + ab * v;
  }
  Vector3 cp = p - c;
  float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
    float w = d2 / (d2 - d6);
    return a + ac * w;
  }
  // The same idea for the edge opposite a; both differences must be non-negative for the nearest
  // point to lie between b and c.
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return b + (c - b) * w;
  }
  float sum = va + vb + vc;
  if (std::fabs(sum) < 1e-20f) return a;  // degenerate triangle
  float denom = 1.0f / sum;
  float v = vb * denom, w = vc * denom;
  return a + ab * v + ac * w;
}

float SqDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  constexpr float kEps = 1e-12f;
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // Segments without length are handled first, because the general case divides by both squared
  // lengths.
  if (a <= kEps && e <= kEps) return (p1 - p2).sqrMagnitude();
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vector3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Nearest point on the first segment to the second one's infinite line. Parallel segments
      // give a zero denominator; any s would then do for the lines, and 0 is taken.
      s = denom != 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t falls off the second segment it is fixed at that end, and s must be worked out
      // again for that end point; keeping the old s could give too large a distance.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  Vector3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

// Squaring keeps the non-negative convex distance convex, which the search in MinimumOnUnit
// depends on.
float SqDistanceSegmentObb(const Vector3& a, const Vector3& b, const Obb& box) {
  // The distance to a convex set is convex along a line.
  return MinimumOnUnit([&](float t) {
    Vector3 p = a + (b - a) * t;
    return (p - ClosestPointOnObb(p, box)).sqrMagnitude();
  });
}

// A triangle is convex too, so the same one-dimensional search applies.
float SqDistanceSegmentTriangle(const Vector3& a, const Vector3& b, const Triangle& tri) {
  return MinimumOnUnit([&](float t) {
    Vector3 p = a + (b - a) * t;
    return (p - ClosestPointOnTriangle(p, tri)).sqrMagnitude();
  });
}

// Two boxes are apart exactly when one of 15 axes separates them: three from each box and nine
// cross products of their edges. The first gap found ends the test.
bool ObbOverlapsObb(const Obb& a, const Obb& b) {
  constexpr float kEps = 1e-6f;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // When edges are nearly parallel their cross product nearly vanishes, and rounding could
      // invent a gap. The small addition widens the projected radii to prevent that.
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  Vector3 tw = b.center - a.center;
  float t[3] = {Vector3::Dot(tw, a.axis[0]), Vector3::Dot(tw, a.axis[1]), Vector3::Dot(tw, a.axis[2])};
  float ae[3] = {a.half.x, a.half.y, a.half.z}, be[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    float ra = ae[i], rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ae[0] * AbsR[0][j] + ae[1] * AbsR[1][j] + ae[2] * AbsR[2][j], rb = be[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // Covers the cross product of a's axis i and b's axis j, using R so that the product is never
  // formed.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
      float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Moves the triangle into the box's frame, where the box is centred at the origin, then looks for
// a gap on nine edge cross products, the three box axes and the triangle's normal.
bool TriangleOverlapsObb(const Triangle& tri, const Obb& box) {
  auto local = [&](const Vector3& p) {
    Vector3 d = p - box.center;
    return Vector3{Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
  };
  Vector3 v0 = local(tri.a), v1 = local(tri.b), v2 = local(tri.c);
  const Vector3& e = box.half;
  auto separated = [&](const Vector3& axis) {
    float p0 = Vector3::Dot(v0, axis), p1 = Vector3::Dot(v1, axis), p2 = Vector3::Dot(v2, axis);
    float r = e.x * std::fabs(axis.x) + e.y * std::fabs(axis.y) + e.z * std::fabs(axis.z);
    // Positive only if all three projections lie on one side of zero, and then it is the nearest
    // one's distance. Projections 3, 4 and 5 against r 2 give 3 > 2, a gap. A zero axis gives 0 >
    // 0, so parallel edges never report one.
    return std::max(-std::max({p0, p1, p2}), std::min({p0, p1, p2})) > r;
  };
  const Vector3 edges[3] = {v1 - v0, v2 - v1, v0 - v2};
  const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (const Vector3& u : units)
    for (const Vector3& f : edges)
      if (separated(Vector3::Cross(u, f))) return false;
  for (int i = 0; i < 3; ++i) {
    float lo = std::min({v0[i], v1[i], v2[i]}), hi = std::max({v0[i], v1[i], v2[i]});
    if (hi < -Comp(e, i) || lo > Comp(e, i)) return false;
  }
  Vector3 n = Vector3::Cross(edges[0], edges[1]);
  // Every point of the triangle's plane has this same projection on n, so one corner is enough. n
  // need not be unit length because r scales with it.
  float d = Vector3::Dot(n, v0);
  float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
  return std::fabs(d) <= r;
}

bool SphereOverlapsTriangle(const Sphere& s, const Triangle& t) {
  return (ClosestPointOnTriangle(s.center, t) - s.center).sqrMagnitude() <= s.radius * s.radius;
}

bool CapsuleOverlapsTriangle(const Capsule& c, const Triangle& t) {
  // The capsule is its centre segment widened by the radius, so the segment's distance to the
  // triangle decides.
  return SqDistanceSegmentTriangle(c.a, c.b, t) <= c.radius * c.radius;
}

}  // namespace trackway::physics_geometry
