#pragma once
// An oncoming object: placed a little ahead of the player on the track spline in a random lane, it drifts
// back towards the player and, once the player has passed it, waits a few seconds of running time and is
// placed ahead again.
#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"
#include "track/spline/update_mode_dispatch.h"

namespace trackway {

class Fields;
class TrackLanes;
class TrackRunner;
class TrackSpline;
class Transform;

class SplineDrifter : public ModeDrivenTrackObject {
  TRACKWAY_COMPONENT(SplineDrifter, ModeDrivenTrackObject)

 public:
  static constexpr float kMinWait = 2.0f;
  static constexpr float kMaxWait = 10.0f;
  static constexpr float kMinAhead = 0.015f;  // fractions of the spline ahead of the runner
  static constexpr float kMaxAhead = 0.05f;
  static constexpr float kPassedMin = 60.0f;  // the runner this far past it (exclusive) starts the wait
  static constexpr float kPassedMax = 70.0f;
  static constexpr float kSpeedScatter = 2.0f;
  // Where a reset puts the drifter: out of sight above the level.
  static constexpr Vector3 kHiddenPosition{0.0f, 1000.0f, 0.0f};

  // ---- fields (scene data up to LaneMax, and the body) ----
  Ref<TrackSpline> Spline;
  int Clamping = 0;
  float StartFraction = 0.0f;
  float Speed = 0.0f;
  bool Forward = true;
  int LaneMin = 0;
  int LaneMax = 0;
  int Lane = 0;
  Ref<TrackObject> Body;
  Ref<TrackLanes> Lanes;
  float BaseSpeed = 0.0f;
  Ref<TrackRunner> Runner;
  bool LanePlaced = true;
  float WaitTimer = 0.0f;
  float Fraction = 0.0f;
  Ref<Transform> CachedTransform;

  void Reflect(Fields& f) override;

  int direction() const { return Forward ? 1 : -1; }
  void setDirection(int value) { Forward = value >= 0; }

  void DriftUpdate();
  // Puts the drifter `ahead` of the runner's track position, moved one step in the direction.
  void Reposition(int direction, float ahead);
  void ResetState(bool keepProgress) override;

  void Start() override;

 protected:
  void ModeStep() override { DriftUpdate(); }

 private:
  Coroutine StartRoutine();
  void DriftStep();
  void PlaceLane();
};

}  // namespace trackway
