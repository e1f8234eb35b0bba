#pragma once
// An infinite plane bound to a transform that a system's particles bounce off: through the transform's
// position plus the offset, facing the transform's up axis.
#include "platform/core/object.h"
#include "platform/math/plane.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Transform;

class CollisionPlane {
 public:
  bool enabled = true;
  Ref<Transform> transform;
  Plane plane;
  Vector3 offset;

  // The plane from the transform as it is now; unchanged without a transform (main thread).
  void Refresh();
  CollisionPlane Clone() const { return *this; }
  void Reflect(Fields& f);
};

}  // namespace trackway
