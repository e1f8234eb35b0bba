#pragma once
// A grid of rays projected from a transform onto surfaces; the hit points are a system's source points. This
// holds the projector and the hit lists; casting the rays is not part of it.
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class ProjectionSource {
 public:
  Ref<Transform> projectorTransform;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;

  int pointCount() const { return static_cast<int>(positions.size()); }
  Color32 GetColor(int i) const {
    if (colors.empty()) return Color32{};
    const int n = static_cast<int>(colors.size());
    return colors[static_cast<size_t>(((i % n) + n) % n)];
  }
  ProjectionSource Clone() const { return *this; }
};

}  // namespace trackway
