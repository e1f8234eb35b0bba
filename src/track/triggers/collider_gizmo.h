#pragma once
// The base of trigger components that show their collider in the editor's scene view, in a colour each
// subclass chooses. Nothing is drawn here; what the editor would draw is answered by plain functions: the
// colour, which collider is shown, and the row of spheres that stands for a capsule.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class Collider;

// The spheres that draw a capsule: centres in the space of the object's position and rotation (unscaled),
// all of one radius.
struct CapsuleGizmoLayout {
  float radius = 0.0f;
  std::vector<Vector3> centres;
};

// A capsule of the given height, radius, centre and direction (0 x, 1 y, 2 z) under the lossy scale. Its
// length L and radius r take the scale (r the larger of x and z); with fewer than three radii along L one
// sphere sits at the scaled centre, else n - 1 spheres (n = L / r rounded up) run down the axis in steps of
// r from L / 2 - r above the centre. A radius of 0 or less, or a value that is not finite, gives the one
// sphere; the row is capped at kMaxCapsuleGizmoSpheres.
inline constexpr int kMaxCapsuleGizmoSpheres = 256;
CapsuleGizmoLayout CapsuleGizmoSpheres(const Vector3& lossyScale, const Vector3& centre, float height,
                                       float radius, int direction);

class ColliderGizmo : public MonoBehaviour {
  TRACKWAY_COMPONENT(ColliderGizmo, MonoBehaviour)

 public:
  static constexpr Color kDefaultColor = Color(0.0f, 0.0f, 1.0f, 0.25f);

  // The colour of the gizmo; subclasses choose their own.
  virtual Color GizmoColor() const { return kDefaultColor; }

  // The collider the gizmo shows: the object's box collider, else its mesh collider, else its capsule
  // collider; null when the first of these kinds found is disabled (later kinds are not tried) or none is
  // there.
  Collider* GizmoCollider() const;
};

}  // namespace trackway
