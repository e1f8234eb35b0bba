/*
 * Gathers forces and move requests between fixed steps and turns them into motion of the transform
 * in Step. Lasting pushes collect as accelerations, while instant ones change the velocities at
 * once. Step consumes whatever has collected and clears it, so a lasting push must be added again
 * for each step. The body registers with the running engine's world on construction and leaves
 * that same world on destruction.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace trackway {

namespace {
constexpr float kMinimumMass = 1e-7f;

// Keeps the mass finite and above zero, because forces and torques are divided by it. NaN and
// infinity become 1; zero and negative values become the minimum.
float SaneMass(float m) {
  if (!std::isfinite(m)) return 1.0f;
  return m < kMinimumMass ? kMinimumMass : m;
}
}  // namespace

Rigidbody::Rigidbody() {
  world_ = PhysicsWorld::Of(Engine::CurrentOrNull());
  if (world_) world_->Register(this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

void Rigidbody::setMass(float m) { mass_ = SaneMass(m); }

void Rigidbody::setIsKinematic(bool k) {
  isKinematic_ = k;
  // Accelerations gathered so far are dropped, but the velocities stay and act again once the body
  // stops being kinematic.
  if (k) {
    pendingAcceleration_ = Vector3::zero();
    pendingAngularAcceleration_ = Vector3::zero();
  }
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::setPosition(const Vector3& p) { transform()->setPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::setRotation(const Quaternion& q) { transform()->setRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  moveRotation_ = q.normalized();
  hasMoveRotation_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  sleeping_ = false;
  // With mass 2 and a step of 0.02 s, a Force of 10 adds 0.1 to the velocity in the next step,
  // while an Impulse of 10 adds 5 immediately.
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
  AddForce(force, mode);
  AddTorque(Vector3::Cross(at - position(), force), mode);
}

// The body turns as a unit solid of its mass (no inertia tensor is modelled).
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  sleeping_ = false;
  switch (mode) {
    case ForceMode::Force: pendingAngularAcceleration_ += torque / mass_; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularVelocity_ += torque / mass_; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
}

void Rigidbody::Reflect(Fields& f) {
  Super::Reflect(f);
  f("mass", mass_);
  f("drag", drag_);
  f("angularDrag", angularDrag_);
  f("useGravity", useGravity_);
  f("isKinematic", isKinematic_);
  if (f.reading()) {
    mass_ = SaneMass(mass_);
    // The negated comparison also catches NaN, which a plain test for less than zero would let
    // through.
    if (!(drag_ >= 0.0f)) drag_ = 0.0f;
    if (!(angularDrag_ >= 0.0f)) angularDrag_ = 0.0f;
  }
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
  Transform* t = transform();
  if (isKinematic_) {
    if (hasMovePosition_) t->setPosition(movePosition_);
    if (hasMoveRotation_) t->setRotation(moveRotation_);
  } else if (!sleeping_) {
    Vector3 acceleration = pendingAcceleration_ + (useGravity_ ? gravity : Vector3::zero());
    velocity_ += acceleration * dt;
    angularVelocity_ += pendingAngularAcceleration_ * dt;
    // Dividing keeps the factor between 0 and 1 however large the drag, so damping cannot reverse
    // the motion: drag 50 at 0.02 s halves the velocity.
    velocity_ *= 1.0f / (1.0f + drag_ * dt);
    angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
    Vector3 p = hasMovePosition_ ? movePosition_ : t->position();
    Quaternion q = hasMoveRotation_ ? moveRotation_ : t->rotation();
    // The velocity already includes this step's acceleration and drag. A requested move replaces
    // the starting point, and the velocity is still added to it.
    p += velocity_ * dt;
    float w = angularVelocity_.magnitude();
    // The threshold avoids dividing by a zero length. The turn goes on the left because the
    // angular velocity is about world axes.
    if (w > 1e-9f) q = Quaternion::AngleAxis(w * dt * Mathf::Rad2Deg, angularVelocity_ / w) * q;
    t->SetPositionAndRotation(p, q);
  }
  // Cleared in every case, so requests still pending on a sleeping body are discarded rather than
  // saved for its waking.
  pendingAcceleration_ = Vector3::zero();
  pendingAngularAcceleration_ = Vector3::zero();
  hasMovePosition_ = false;
  hasMoveRotation_ = false;
}

}  // namespace trackway
