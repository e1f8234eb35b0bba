#pragma once
// A grid of rays projected from a transform onto surfaces; the hit points are a system's source points. This
// holds the projector and the hit lists; casting the rays is not part of it.
#include "particles/source_points.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace trackway {

class ProjectionSource : public SourcePoints {
 public:
  Ref<Transform> projectorTransform;

  ProjectionSource Clone() const { return *this; }
};

}  // namespace trackway
