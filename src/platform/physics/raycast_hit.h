#pragma once
// What physics queries and contacts report: the ray hit record, contact points and collisions, and the query
// and force options.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector3.h"

namespace trackway {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Whether a query hits trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How Rigidbody::AddForce applies its vector (the engine's numbering).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  // The triangle of a mesh collider that was hit; -1 for other shapes.
  int triangleIndex = -1;

  // Null when nothing was hit, and once the collider is destroyed.
  Collider* collider() const { return collider_.get(); }
  void setCollider(Collider* c);
  Transform* transform() const;
  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;

 private:
  Ref<Collider> collider_;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact between two colliders, as handed to OnCollisionEnter and OnCollisionExit.
class Collision {
 public:
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace trackway
