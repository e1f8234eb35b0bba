#pragma once
// Keeps an object gliding just above a moving ground surface: every kProbeInterval it finds the ground
// below the height of its reference (a ray of kRayLength down its own axis from kRayLift above) and each
// fixed step it eases towards a point HeightOffset above that ground. A reset probes again.
#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class GroundGlider : public TrackObject {
  TRACKWAY_COMPONENT(GroundGlider, TrackObject)

 public:
  static constexpr float kProbeInterval = 0.25f;
  static constexpr float kFirstProbeMin = 0.1f;
  static constexpr float kFirstProbeMax = 0.5f;
  static constexpr float kRayLift = 3.0f;
  static constexpr float kRayLength = 20.0f;
  static constexpr float kEaseRate = 2.0f;

  // Height of the glide above the ground hit.
  float HeightOffset = 0.1f;
  // The component whose transform gives the height the ground is probed from.
  Ref<Component> HeightReference;
  Vector3 Target;
  LayerMask GroundMask;
  Vector3 ProbePosition;
  Vector3 GroundTarget;
  float Timer = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void FixedUpdate() override;
  void ResetState(bool keepProgress) override;
  void Probe();
};

}  // namespace trackway
