/*
 * Works out what an editor view would show for a trigger's collider, without drawing or changing
 * anything. The axis helpers let one routine lay out a capsule along x, y or z.
 */
#include "track/triggers/collider_gizmo.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"

namespace trackway {

namespace {
float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }
void SetAxis(Vector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 2 ? v.z : v.y) = value; }
}  // namespace

CapsuleGizmoLayout CapsuleGizmoSpheres(const Vector3& lossyScale, const Vector3& centre, float height,
                                       float radius, int direction) {
  // A direction outside 0 to 2 is pulled to the nearest axis.
  const int axis = std::clamp(direction, 0, 2);
  const float length = height * Axis(lossyScale, axis);
  CapsuleGizmoLayout layout;
  layout.radius = radius * std::max(lossyScale.x, lossyScale.z);
  const Vector3 c = Vector3::Scale(lossyScale, centre);
  const float r = layout.radius;
  const bool usable = r > 0.0f && std::isfinite(r) && std::isfinite(length);
  // The cap is one above the sphere limit because the loop makes n - 1 spheres. Height 4 and
  // radius 1 at scale 1 give n = 4, so along the axis the spheres sit at 1, 0 and -1 from the
  // centre.
  const int n = usable ? std::min(Mathf::CeilToInt(length / r), kMaxCapsuleGizmoSpheres + 1) : 0;
  if (n < 3) {
    layout.centres.push_back(c);
    return layout;
  }
  for (int i = 1; i <= n - 1; ++i) {
    Vector3 p = c;
    SetAxis(p, axis, length / 2.0f + Axis(c, axis) - r * static_cast<float>(i));
    layout.centres.push_back(p);
  }
  return layout;
}

Collider* ColliderGizmo::GizmoCollider() const {
  Collider* found = GetComponent<BoxCollider>();
  if (!found) found = GetComponent<MeshCollider>();
  if (!found) found = GetComponent<CapsuleCollider>();
  return found && found->enabled() ? found : nullptr;
}

}  // namespace trackway
