#pragma once
// Frustum planes of a camera and the test of a box against them, for culling.
#include <array>

#include "platform/math/bounds.h"
#include "platform/math/plane.h"

namespace trackway {

class Camera;

class GeometryUtility {
 public:
  using FrustumPlanes = std::array<Plane, 6>;
  // Left, right, bottom, top, near and far, each normal pointing into the frustum.
  static FrustumPlanes CalculateFrustumPlanes(const Camera& camera);
  // True when the box lies inside or crosses the frustum (a conservative test: a box near a corner outside
  // may pass).
  static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
};

}  // namespace trackway
