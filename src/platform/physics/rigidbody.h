#pragma once
// A rigid body: the physics world moves its object in every fixed step by its velocity, gravity and the
// forces added since the last step. A kinematic body is moved only by MovePosition and MoveRotation (or its
// transform). There is no contact solver: bodies pass through colliders, and triggers report the overlaps.
#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class PhysicsWorld;

class Rigidbody : public Component {
  TRACKWAY_COMPONENT(Rigidbody, Component)

 public:
  Rigidbody();
  ~Rigidbody() override;

  const Vector3& velocity() const { return velocity_; }
  void setVelocity(const Vector3& v) {
    velocity_ = v;
    sleeping_ = false;
  }
  // Radians per second about each world axis.
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(const Vector3& w) { angularVelocity_ = w; }
  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d >= 0.0f ? d : 0.0f; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d >= 0.0f ? d : 0.0f; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g) { useGravity_ = g; }
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool k);
  // A sleeping body is left where it is by the fixed steps (no gravity, no velocity) until it is woken: by
  // WakeUp, a force or a new velocity.
  bool IsSleeping() const { return sleeping_; }
  void Sleep() { sleeping_ = true; }
  void WakeUp() { sleeping_ = false; }

  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  // Kinematic bodies travel there in the next fixed step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // The force at a world point also turns the body about its position.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void Reflect(Fields& f) override;

  // One fixed step of the world (dt seconds, gravity in units per second squared).
  void Step(float dt, const Vector3& gravity);

 private:
  friend class PhysicsWorld;
  friend class Collider;
  PhysicsWorld* world_ = nullptr;
  int registryIndex_ = -1;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool sleeping_ = false;
  // Accumulated since the last step: linear and angular acceleration.
  Vector3 pendingAcceleration_;
  Vector3 pendingAngularAcceleration_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_ = Quaternion::identity();
};

}  // namespace trackway
