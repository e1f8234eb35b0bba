#pragma once
// A body of the flat physics: each fixed step moves its object in x and y by its velocity and turns it about
// z by its angular velocity, after applying the forces added since the last step. There is no contact
// solver. The body turns as a unit solid of its mass.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector2.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class Rigidbody2D : public MonoBehaviour {
  TRACKWAY_COMPONENT(Rigidbody2D, MonoBehaviour)

 public:
  const Vector2& velocity() const { return velocity_; }
  void setVelocity(const Vector2& v) { velocity_ = v; }
  // Degrees per second about z.
  float angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(float w) { angularVelocity_ = w; }
  float mass() const { return mass_; }
  void setMass(float m) { mass_ = m > 0.0f ? m : mass_; }
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g) { gravityScale_ = g; }
  Vector2 position() const;

  void AddForce(const Vector2& force, ForceMode mode = ForceMode::Force);
  // The force at a world point also turns the body about its position.
  void AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode mode = ForceMode::Force);
  // Degrees-based torque about z.
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);
  // The forces added since the last step (for their readers and the step).
  const Vector2& pendingForce() const { return pendingForce_; }
  float pendingTorque() const { return pendingTorque_; }

  void FixedUpdate() override;
  void Reflect(Fields& f) override;

  // Units per second squared along y, scaled by each body's gravity scale.
  static inline Vector2 Gravity{0.0f, -9.81f};

 private:
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  Vector2 pendingForce_;
  float pendingTorque_ = 0.0f;
};

}  // namespace trackway
