#pragma once
// A copy of a transform's world state (position, axes, rotation, scale, matrix) that calculation threads read
// in place of the transform. Only the main thread refreshes it from the transform or writes a transform with
// it; UpdateMatrix is the one operation a calculation runs on it.
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class TransformSnapshot {
 public:
  Ref<Transform> transform;
  int instanceId = 0;
  bool valid = false;
  Vector3 position;
  Vector3 localPoint;
  Vector3 lastPosition;
  Vector3 forward;
  Vector3 up;
  Vector3 right;
  Quaternion rotation = Quaternion::identity();
  Quaternion inverseRotation = Quaternion::identity();
  Vector3 scale;
  Matrix4x4 matrix = Matrix4x4::zero();

  TransformSnapshot() = default;
  explicit TransformSnapshot(Transform* t) { SetTransform(t); }

  void SetTransform(Transform* t);
  // False (and the stored values kept) when the transform is gone.
  bool Refresh();
  void UpdateMatrix();
  bool IsTransform(const Transform* t) const { return transform.get() == t; }
  void ResetRotation() { rotation = Quaternion::identity(); }
  void UpdateLocalPoint(const Transform& space);
  void UseLocalPoint() { position = localPoint; }
  int InstanceId() const { return instanceId; }
  // The transform, validity, position, axes and rotation; the rest as after construction.
  TransformSnapshot Clone() const;
  void ApplyTo(Transform& t) const;
  // Scene data names the followed transform; the rest is refreshed from it.
  void Reflect(Fields& f);
};

}  // namespace trackway
