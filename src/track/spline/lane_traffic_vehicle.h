#pragma once
// A vehicle of the road traffic beside or across the track: it drives along a spline in one of several
// lanes, with the runner or against it, keeps its distance from the vehicle ahead, overtakes by changing
// lanes, and is shown again ahead of the runner once the runner has left it behind. Its speed cap grows
// slowly with the run's distance.
//
// Lane states: 0 cruising, 1 matching the speed of a vehicle ahead, 2 changing lanes.
#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"
#include "platform/physics/raycast_hit.h"
#include "track/spline/update_mode_dispatch.h"

namespace trackway {

class Fields;
class TrackLanes;
class TrackRunner;
class TrackSpline;
class Transform;

class LaneTrafficVehicle : public ModeDrivenTrackObject {
  TRACKWAY_COMPONENT(LaneTrafficVehicle, ModeDrivenTrackObject)

 public:
  enum LaneStates { kCruising = 0, kMatching = 1, kChangingLanes = 2 };

  static constexpr float kSpeedCapLimit = 20.0f;
  static constexpr float kSpeedCapGrowth = 0.0000001f;  // per step and unit of the run's distance
  static constexpr float kForwardRecycleGap = 100.0f;
  static constexpr float kOncomingRecycleMin = 60.0f;
  static constexpr float kOncomingRecycleMax = 70.0f;
  static constexpr float kMaxFirstWait = 12.0f;
  // A recycled vehicle waiting no time at all still waits this long, so that it is shown at the next step.
  static constexpr float kShortestWait = 1e-6f;
  static constexpr Vector3 kHiddenPosition{0.0f, 1000.0f, 0.0f};

  // ---- fields (scene data up to Lane, the calm and eager switches) ----
  Ref<TrackSpline> Spline;
  int Clamping = 0;
  float StartFraction = 0.0f;
  float Speed = 0.0f;
  bool Forward = true;
  Ref<Transform> Body;
  bool Calm = false;
  int Lane = 0;
  Ref<TrackLanes> Lanes;
  int LaneState = kCruising;
  float Timer = 0.0f;
  float MatchSpeed = 0.0f;
  Vector3 LaneTarget = Vector3::zero();
  float SpeedCap = 0.0f;
  bool Placed = false;
  Ref<TrackRunner> Runner;
  float BodyLength = 0.0f;
  bool Eager = false;
  float WaitTimer = 0.0f;
  float Fraction = 0.0f;
  Ref<Transform> CachedTransform;
  int LastLaneDir = 1;
  float ProbeRadius = 0.0f;

  void Reflect(Fields& f) override;

  int direction() const { return Forward ? 1 : -1; }
  void setDirection(int value) { Forward = value >= 0; }

  void Step();
  void ResetState(bool keepProgress) override;
  // Puts the vehicle `lead` ahead of the runner's track position, moved one step in the direction.
  void ShowAhead(int direction, float lead);
  // Starts a lane change when the side is free; false otherwise (and always without a lane width).
  bool TryLaneChange();
  // The first hit of the three rays along the heading, of the given length.
  bool Probe(float length, RaycastHit& hit) const;
  // The wait of a recycled vehicle for the run's distance.
  float NewWait() const;

  void Start() override;

 protected:
  void ModeStep() override { Step(); }

 private:
  Coroutine StartRoutine();
  float LaneWidth() const;
  float RunDistance() const;
  void Drive();
  void MoveAlong();
  void Cruise();
  // The vehicle on a probe hit, when the hit collider has one in its parents.
  static LaneTrafficVehicle* VehicleOf(const RaycastHit& hit);
};

}  // namespace trackway
