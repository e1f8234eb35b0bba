#pragma once
// Walks a spline with a speed that eases towards a target while the runner moves, starts over at the end,
// and drops pooled copies of a template beside itself at random intervals.
#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"
#include "track/spawners/copy_pool.h"
#include "track/spline/update_mode_dispatch.h"

namespace trackway {

class Fields;
class GameObject;
class TrackRunner;
class TrackSpline;
class Transform;

class SplineEmitterMover : public ModeDrivenTrackObject {
  TRACKWAY_COMPONENT(SplineEmitterMover, ModeDrivenTrackObject)

 public:
  static constexpr float kTargetSpeed = 26.0f;
  static constexpr float kMinInterval = 0.3f;
  static constexpr float kMaxInterval = 3.0f;
  static constexpr float kSideScatter = 2.0f;

  // ---- fields (scene data up to UpdateMode) ----
  Ref<GameObject> Template;
  Ref<TrackSpline> Spline;
  int Clamping = 0;
  bool Orient = true;
  bool FastMove = false;
  bool ByDistance = false;
  float StartFraction = 0.0f;
  float CurrentSpeed = 0.0f;
  bool Forward = true;
  Ref<TrackRunner> Runner;
  CopyPool Pool;
  float TargetSpeed = kTargetSpeed;
  float Fraction = 0.0f;
  Ref<Transform> CachedTransform;
  float EmitCountdown = 0.0f;

  void Reflect(Fields& f) override;

  int direction() const { return Forward ? 1 : -1; }
  void setDirection(int value) { Forward = value >= 0; }

  void Step();
  // Counts down and drops a copy when the countdown passes below 0.
  void Emit();
  void ResetState(bool keepProgress) override;

  void Start() override;

 protected:
  void ModeStep() override { Step(); }

 private:
  Coroutine StartRoutine();
  void PlaceAtStart();
};

}  // namespace trackway
