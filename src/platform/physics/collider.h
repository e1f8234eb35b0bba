#pragma once
// The base of every collider: a shape on a game object that rays hit and triggers overlap. The shape follows
// its transform (position, rotation and lossy scale); the physics world keeps its world box up to date in the
// broad phase whenever the transform, an ancestor or the shape's own data changes.
#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/physics/geometry.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class PhysicsWorld;
class Rigidbody;

// A Behaviour for its enabled flag (a disabled collider is neither hit nor overlapped).
class Collider : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Collider";
  const char* typeName() const override { return kTypeName; }

  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger) { isTrigger_ = trigger; }
  // The world-space box around the shape.
  Bounds bounds() const;
  // The rigid body on this object or the nearest ancestor that has one; null when none. Found once and kept
  // until a rigid body joins or leaves the hierarchy above, or the collider's object moves to another parent.
  Rigidbody* attachedRigidbody() const;
  // A ray against this collider alone, whatever its layer; false while it is disabled or inactive.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // Whether the two shapes touch now (both enabled or not).
  bool Overlaps(const Collider& other) const;

  void Reflect(Fields& f) override;

  // ---- the world shape, kept by the physics world ----
  struct WorldShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    physics_geometry::Obb box;  // boxes, and the bounds of a mesh
    physics_geometry::Sphere sphere;
    physics_geometry::Capsule capsule;
  };
  const WorldShape& worldShape() const { return shape_; }
  const physics_geometry::Aabb& worldBox() const { return worldBox_; }
  // Enabled, on an active object of a scene (not a prefab asset).
  bool Participates() const;

 protected:
  // Recomputes shape_ and worldBox_ from the collider's pose.
  virtual void BuildWorldShape(const Matrix4x4& localToWorld, const Quaternion& rotation,
                               const Vector3& lossyScale) = 0;
  // The ray against the world shape (ray direction of unit length); fills distance, point and normal.
  virtual bool RaycastWorld(const physics_geometry::RaySegment& ray, float maxDistance, bool hitBackfaces,
                            RaycastHit& hit) const;
  // Setters of shape data call this so that the broad phase refreshes the collider.
  void ShapeChanged();
  // Brings this collider's world shape up to date (the world's pending changes first).
  void Refresh() const;

  WorldShape shape_;
  physics_geometry::Aabb worldBox_;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int registryIndex_ = -1;
  int dirtyIndex_ = -1;
  // In its game object's list of colliders (GameObject::physicsColliders_).
  bool counted_ = false;
  int proxy_ = -1;
  bool isTrigger_ = false;
  bool built_ = false;
  mutable Rigidbody* body_ = nullptr;
  mutable bool bodyKnown_ = false;
};

}  // namespace trackway
