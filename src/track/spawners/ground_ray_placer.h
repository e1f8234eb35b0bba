#pragma once
// On request, places its object on the ground below: a ray from its origin (its own position, or its
// parent's) raised 3 along the parent's up (its own without a parent), cast down that axis for kRayLength on
// the ground layer. On a hit the object turns its up to the ground normal (unless KeepRotation) and stands
// HeightOffset above the hit; over ground whose renderer is off it hides its own renderer too. Nothing
// changes without a hit.
#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class GroundRayPlacer : public TrackObject {
  TRACKWAY_COMPONENT(GroundRayPlacer, TrackObject)

 public:
  static constexpr float kRayLift = 3.0f;
  static constexpr float kRayLength = 200.0f;

  bool KeepRotation = false;
  bool FromParent = false;
  float HeightOffset = 0.1f;
  LayerMask GroundMask;
  Vector3 Origin;
  Vector3 Placed;

  void Reflect(Fields& f) override;
  // Returns whether the ray hit the ground.
  bool Place();

  void Awake() override;
};

}  // namespace trackway
