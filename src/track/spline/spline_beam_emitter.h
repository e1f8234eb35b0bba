#pragma once
// A rider that travels its spline at the runner's speed while the run is on and draws a beam from itself to
// a point that sways around the craft: every 2 s a new offset from the craft is drawn and blended in.
#include "platform/math/quaternion.h"
#include "track/spline/spline_rider.h"

namespace trackway {

class GameObject;
class LineRenderer;
class TrackRunner;

class SplineBeamEmitter : public SplineRider {
  TRACKWAY_COMPONENT(SplineBeamEmitter, SplineRider)

 public:
  static constexpr float kOffsetInterval = 2.0f;  // seconds between two sway offsets

  // ---- fields (scene data: the beam and the rotated object, beside the rider's) ----
  Ref<LineRenderer> Beam;
  Ref<GameObject> RotatedObject;
  Quaternion SavedRotation = Quaternion::identity();
  Ref<TrackRunner> Runner;
  float BeamBlend = 0.0f;
  float BeamCountdown = 0.0f;
  Vector3 BeamTarget = Vector3::zero();
  Vector3 BeamPrevious = Vector3::zero();

  SplineBeamEmitter() { PositionMode = kByDistance; }
  void Reflect(Fields& f) override;

  bool Initialize() override;
  void Move() override;

  // The rotated object back to its saved rotation and the rider back at its start.
  void ResetBeam();
  // Puts the beam's two points: its own position and the swaying point around the craft.
  void UpdateBeam();

  // The rider's messages, then the beam (in every state).
  void Update() override;

 protected:
  bool Gate() override;
};

}  // namespace trackway
