#pragma once
// The solid primitive colliders: box, sphere and capsule. Centre and size are in the object's own space; a
// sphere stays round under non-uniform scale (its radius takes the largest scale axis), and a capsule's
// radius takes the larger of the two scale axes across its direction.
#include "platform/physics/collider.h"

namespace trackway {

class BoxCollider : public Collider {
  TRACKWAY_COMPONENT(BoxCollider, Collider)

 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& c);
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& s);

  void Reflect(Fields& f) override;

 protected:
  void BuildWorldShape(const Matrix4x4& localToWorld, const Quaternion& rotation,
                       const Vector3& lossyScale) override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
  TRACKWAY_COMPONENT(SphereCollider, Collider)

 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& c);
  float radius() const { return radius_; }
  void setRadius(float r);

  void Reflect(Fields& f) override;

 protected:
  void BuildWorldShape(const Matrix4x4& localToWorld, const Quaternion& rotation,
                       const Vector3& lossyScale) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  TRACKWAY_COMPONENT(CapsuleCollider, Collider)

 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& c);
  float radius() const { return radius_; }
  void setRadius(float r);
  // Full height including both caps (at least twice the radius in use).
  float height() const { return height_; }
  void setHeight(float h);
  // Axis of the capsule in its own space: 0 x, 1 y, 2 z (other values read as 1).
  int direction() const { return direction_; }
  void setDirection(int d);

  void Reflect(Fields& f) override;

 protected:
  void BuildWorldShape(const Matrix4x4& localToWorld, const Quaternion& rotation,
                       const Vector3& lossyScale) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace trackway
