/*
 * Turns the local measures of box, sphere and capsule into the world shape and world box that
 * physics works with. Setters, and Reflect when it reads, store raw values and call ShapeChanged;
 * bad values are dealt with later, in BuildWorldShape. Each BuildWorldShape sets the kind, fills
 * the matching part of shape_ and derives worldBox_ from it, so worldBox_ must come last. Sphere
 * and capsule also fill shape_.box with an oriented box around themselves.
 */
#include "platform/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"

namespace trackway {

using namespace physics_geometry;

namespace {

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The axes of a local frame in world space, unit length, and how much each one is scaled.
void WorldAxes(const Matrix4x4& m, const Quaternion& rotation, Vector3 axes[3], float scale[3]) {
  const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int i = 0; i < 3; ++i) {
    Vector3 col = m.MultiplyVector(units[i]);
    float len = col.magnitude();
    scale[i] = len;
    // An axis scaled to nothing leaves a column with no direction, and dividing by its length
    // would give NaN. The rotation supplies the unit axis instead, while the scale stays near
    // zero.
    axes[i] = len > 1e-12f ? col / len : rotation * units[i];
  }
}

}  // namespace

// ---- BoxCollider

void BoxCollider::setCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::setSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

void BoxCollider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("center", center_);
  f("size", size_);
  // Reading writes the fields directly, past the setters, so the change has to be announced here.
  if (f.reading()) ShapeChanged();
}

void BoxCollider::BuildWorldShape(const Matrix4x4& m, const Quaternion& rotation, const Vector3&) {
  shape_.kind = WorldShape::Kind::Box;
  float scale[3];
  WorldAxes(m, rotation, shape_.box.axis, scale);
  shape_.box.center = m.MultiplyPoint3x4(center_);
  // Halves of absolute sizes keep the extents from going negative: a size of -2 under scale 3
  // gives 3.
  shape_.box.half = {std::fabs(size_.x) * 0.5f * scale[0], std::fabs(size_.y) * 0.5f * scale[1],
                     std::fabs(size_.z) * 0.5f * scale[2]};
  worldBox_ = BoundsOf(shape_.box);
}

// ---- SphereCollider

void SphereCollider::setCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("center", center_);
  f("radius", radius_);
  if (f.reading()) ShapeChanged();
}

void SphereCollider::BuildWorldShape(const Matrix4x4& m, const Quaternion& rotation,
                                     const Vector3& lossyScale) {
  shape_.kind = WorldShape::Kind::Sphere;
  // Mirrored axes count by their absolute value: radius 0.5 under scale (1, -3, 2) becomes 1.5.
  float s = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  shape_.sphere.center = m.MultiplyPoint3x4(center_);
  shape_.sphere.radius = std::fabs(Finite(radius_, 0.0f)) * s;
  shape_.box = {shape_.sphere.center,
                {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()},
                {shape_.sphere.radius, shape_.sphere.radius, shape_.sphere.radius}};
  worldBox_ = BoundsOf(shape_.sphere);
}

// ---- CapsuleCollider

void CapsuleCollider::setCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int d) {
  direction_ = d;
  ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("center", center_);
  f("radius", radius_);
  f("height", height_);
  f("direction", direction_);
  if (f.reading()) ShapeChanged();
}

void CapsuleCollider::BuildWorldShape(const Matrix4x4& m, const Quaternion& rotation,
                                      const Vector3& lossyScale) {
  shape_.kind = WorldShape::Kind::Capsule;
  int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  float s[3] = {std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
  // The remainder wraps round to the two other axes: for axis 1 these are 2 and 0.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::fabs(Finite(radius_, 0.0f)) * across;
  // The height is never less than both caps together, which keeps halfSegment from going negative.
  // With direction 1, radius 0.5, height 2 and scale (1, 3, 2), r is 1, h is 6 and halfSegment is
  // 2. At the lower limit both segment ends meet in the centre and the capsule is a sphere.
  float h = std::max(std::fabs(Finite(height_, 0.0f)) * s[axis], 2.0f * r);
  Vector3 c = m.MultiplyPoint3x4(center_);
  Vector3 dir = rotation * units[axis];
  float halfSegment = h * 0.5f - r;
  shape_.capsule = {c - dir * halfSegment, c + dir * halfSegment, r};
  shape_.box.center = c;
  shape_.box.axis[0] = rotation * Vector3::right();
  shape_.box.axis[1] = rotation * Vector3::up();
  shape_.box.axis[2] = rotation * Vector3::forward();
  Vector3 half{r, r, r};
  // Along its direction the box reaches to the tips of the caps, not just to the segment ends.
  half[axis] = h * 0.5f;
  shape_.box.half = half;
  worldBox_ = BoundsOf(shape_.capsule);
}

}  // namespace trackway
