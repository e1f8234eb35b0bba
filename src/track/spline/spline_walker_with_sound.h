#pragma once
// Walks a spline at a fixed speed from a start fraction and starts its AudioSource once the spline is
// ready.
#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "track/spline/update_mode_dispatch.h"

namespace trackway {

class Fields;
class TrackSpline;
class Transform;

class SplineWalkerWithSound : public ModeDrivenBehaviour {
  TRACKWAY_COMPONENT(SplineWalkerWithSound, ModeDrivenBehaviour)

 public:
  // ---- fields (scene data up to UpdateMode) ----
  Ref<TrackSpline> Spline;
  int Clamping = 0;
  bool Orient = true;
  bool FastMove = false;
  bool ByDistance = false;
  float StartFraction = 0.0f;
  float Speed = 0.0f;
  bool Forward = true;
  float Fraction = 0.0f;
  Ref<Transform> CachedTransform;

  void Reflect(Fields& f) override;

  int direction() const { return Forward ? 1 : -1; }
  void setDirection(int value) { Forward = value >= 0; }

  // One walk step (the start placement while the application is not playing).
  void Walk();

  void Start() override;

 protected:
  void ModeStep() override { Walk(); }

 private:
  Coroutine StartRoutine();
};

}  // namespace trackway
