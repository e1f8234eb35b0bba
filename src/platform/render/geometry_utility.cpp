#include "platform/render/geometry_utility.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace trackway {

GeometryUtility::FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  const Transform* t = camera.transform();
  const Vector3 eye = t->position();
  const Quaternion q = t->rotation();
  const Vector3 forward = q * Vector3::forward();
  const Vector3 right = q * Vector3::right();
  const Vector3 up = q * Vector3::up();
  const float tanHalfV = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  const float tanHalfH = tanHalfV * camera.aspect();
  // Each side plane passes through the eye; its inward normal is the cross of its edge directions.
  const Vector3 leftEdge = forward - right * tanHalfH;
  const Vector3 rightEdge = forward + right * tanHalfH;
  const Vector3 bottomEdge = forward - up * tanHalfV;
  const Vector3 topEdge = forward + up * tanHalfV;
  FrustumPlanes planes;
  planes[0] = Plane(Vector3::Cross(up, leftEdge), eye);
  planes[1] = Plane(Vector3::Cross(rightEdge, up), eye);
  planes[2] = Plane(Vector3::Cross(bottomEdge, right), eye);
  planes[3] = Plane(Vector3::Cross(right, topEdge), eye);
  planes[4] = Plane(forward, eye + forward * camera.nearClipPlane());
  planes[5] = Plane(-forward, eye + forward * camera.farClipPlane());
  return planes;
}

bool GeometryUtility::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box corner farthest along the plane's normal; when even it is behind the plane, the box is out.
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    const float reach =
        std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
    if (p.GetDistanceToPoint(c) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace trackway
