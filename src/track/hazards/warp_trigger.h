#pragma once
// A gate that moves the runner to a fraction of another spline: the craft touching it is carried with the
// runner onto the target spline (and put back onto the ground there), the rider drops its trail and clears
// its effects, and the camera rig is snapped behind with the offset and rotation it had before the warp.
// A gate without a target spline lets the craft through unchanged.
#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class AudioSource;
class FollowCamera;
class TrackRunner;
class TrackSpline;

class WarpTrigger : public TrackObject {
  TRACKWAY_COMPONENT(WarpTrigger, TrackObject)

 public:
  // The ray that puts the craft onto the ground of the target spline: from kGroundRayLift above the craft
  // along its down axis, kGroundRayLength long; the craft ends kRideHeight above the hit.
  static constexpr float kGroundRayLift = 2.0f;
  static constexpr float kGroundRayLength = 20.0f;
  static constexpr float kRideHeight = 0.8f;

  Color GizmoColor{0.2f, 0.2f, 0.2f, 0.75f};
  Ref<TrackSpline> TargetSpline;
  float TargetFraction = 0.0f;
  Ref<AudioSource> Sound;
  Ref<TrackRunner> Runner;
  Ref<FollowCamera> Camera;
  LayerMask GroundMask;
  Ref<MonoBehaviour> Dialogue;  // the HUD's dialogue sequence, found at wake

  void Reflect(Fields& f) override;

  void Awake() override;
  // The gate's collider is enabled again.
  void ResetState(bool keepProgress) override;
  void OnTriggerEnter(Collider* other) override;
  void OnDrawGizmos() {}
};

}  // namespace trackway
