/*
 * Copies a transform's state into plain values and can write position, rotation and scale to a
 * transform again. Refresh decides validity, which the matrix and local point updates check first.
 * It does not rebuild the matrix, so UpdateMatrix has to follow it.
 */
#include "particles/transform_snapshot.h"

#include "platform/core/fields.h"

namespace trackway {

void TransformSnapshot::SetTransform(Transform* t) {
  transform = t;
  Refresh();
}

bool TransformSnapshot::Refresh() {
  Transform* t = transform.get();
  if (!t) {
    valid = false;
    return false;
  }
  instanceId = t->GetInstanceID();
  // Taken before position is overwritten, so it holds the value from before this refresh.
  lastPosition = position;
  position = t->position();
  rotation = t->rotation();
  forward = rotation * Vector3::forward();
  up = rotation * Vector3::up();
  right = rotation * Vector3::right();
  // Negating the vector part inverts a quaternion of unit length, without a division.
  inverseRotation = Quaternion(-rotation.x, -rotation.y, -rotation.z, rotation.w);
  scale = t->localScale();
  valid = true;
  return true;
}

void TransformSnapshot::UpdateMatrix() {
  if (valid) matrix = Matrix4x4::TRS(position, rotation, scale);
}

void TransformSnapshot::UpdateLocalPoint(const Transform& space) {
  if (!valid) return;
  if (Transform* t = transform.get()) localPoint = space.InverseTransformPoint(t->position());
}

TransformSnapshot TransformSnapshot::Clone() const {
  TransformSnapshot c;
  c.transform = transform;
  c.valid = valid;
  c.position = position;
  c.forward = forward;
  c.up = up;
  c.right = right;
  c.rotation = rotation;
  return c;
}

void TransformSnapshot::ApplyTo(Transform& t) const {
  t.setPosition(position);
  t.setRotation(rotation);
  t.setLocalScale(scale);
}

void TransformSnapshot::Reflect(Fields& f) { f("transform", transform); }

}  // namespace trackway
