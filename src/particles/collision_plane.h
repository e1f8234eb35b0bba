#pragma once
// An infinite plane bound to a transform that a system's particles collide with. This holds the binding;
// colliding is not part of it.
#include "particles/transform_snapshot.h"

namespace trackway {

class CollisionPlane {
 public:
  TransformSnapshot transformSnapshot;
  bool enabled = true;

  CollisionPlane Clone() const {
    CollisionPlane c;
    c.transformSnapshot = transformSnapshot.Clone();
    c.enabled = enabled;
    return c;
  }
};

}  // namespace trackway
