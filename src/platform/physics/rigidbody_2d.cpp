/*
 * Moves a body in the XY plane and turns it about Z, integrating its own velocities in
 * FixedUpdate. Force and torque sums wait for that step, while impulses and velocity changes act
 * at once.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace trackway {

Vector2 Rigidbody2D::position() const {
  const Vector3 p = transform()->position();
  return Vector2(p.x, p.y);
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Multiplied by the mass because FixedUpdate divides the whole sum by it.
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: velocity_ += force * (1.0f / mass_); break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& at, ForceMode mode) {
  AddForce(force, mode);
  const Vector2 r = at - position();
  // The Z part of the cross product, converted because angular velocity is in degrees here: an arm
  // of (1, 0) and force (0, 2) give 2, or about 114.6.
  AddTorque((r.x * force.y - r.y * force.x) * Mathf::Rad2Deg, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingTorque_ += torque * mass_; break;
    case ForceMode::Impulse: angularVelocity_ += torque / mass_; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
}

void Rigidbody2D::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  velocity_ += (pendingForce_ * (1.0f / mass_) + Gravity * gravityScale_) * dt;
  angularVelocity_ += pendingTorque_ / mass_ * dt;
  // Emptied after use so that each push counts for one step only.
  pendingForce_ = Vector2::zero();
  pendingTorque_ = 0.0f;
  Transform* t = transform();
  // Uses the velocity just updated and leaves Z as it was.
  t->setPosition(t->position() + Vector3(velocity_.x, velocity_.y, 0.0f) * dt);
  t->setRotation(Quaternion::Euler(0.0f, 0.0f, angularVelocity_ * dt) * t->rotation());
}

void Rigidbody2D::Reflect(Fields& f) {
  Super::Reflect(f);
  f("velocity", velocity_);
  f("angularVelocity", angularVelocity_);
  f("mass", mass_);
  f("gravityScale", gravityScale_);
}

}  // namespace trackway
