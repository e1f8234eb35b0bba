#pragma once
// A rider that travels its spline at the runner's speed while the run is on and drops pooled copies of a
// template beside its emission point at random intervals. The pool is filled at each reset; used copies are
// destroyed after a while, so at most a pool's worth is dropped between two resets.
#include "track/spawners/copy_pool.h"
#include "track/spline/spline_rider.h"

namespace trackway {

class GameObject;
class TrackRunner;

class SplineEmitterController : public SplineRider {
  TRACKWAY_COMPONENT(SplineEmitterController, SplineRider)

 public:
  static constexpr float kFirstCountdown = 1.5f;
  static constexpr float kMinInterval = 1.0f;
  static constexpr float kMaxInterval = 3.0f;
  static constexpr float kSideScatter = 1.0f;  // copies appear up to this far right or left of the origin

  // ---- fields (scene data: the emission point and the template, beside the rider's) ----
  Ref<GameObject> EmitOrigin;
  Ref<GameObject> Template;
  CopyPool Pool;
  Ref<TrackRunner> Runner;
  float Countdown = 0.0f;

  SplineEmitterController() { PositionMode = kByDistance; }
  void Reflect(Fields& f) override;

  bool Initialize() override;
  void Move() override;

  // The first countdown, the pool filled up (while playing) and the rider back at its start.
  void ResetEmitter();
  // One emission step: counts down and drops a copy when the countdown passes 0.
  void Emit();

 protected:
  bool Gate() override;
};

}  // namespace trackway
