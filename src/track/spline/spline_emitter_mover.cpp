/*
 * Eases CurrentSpeed towards its target, counts down to the next drop and then walks the spline,
 * in that order on each step. StartRoutine waits for the spline before it looks up the runner, and
 * until Runner is set Step just holds the object at its start. PlaceAtStart writes the transform
 * but not Fraction, so callers that restart the walk set both.
 */
#include "track/spline/spline_emitter_mover.h"

#include "flow/run/track_runner.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "track/spline/spline_walk.h"

namespace trackway {

void SplineEmitterMover::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Template", Template);
  f("Spline", Spline);
  f("Clamping", Clamping);
  f("Orient", Orient);
  f("FastMove", FastMove);
  f("ByDistance", ByDistance);
  f("StartFraction", StartFraction);
  f("Forward", Forward);
  f("UpdateMode", UpdateMode);
}

void SplineEmitterMover::Start() { StartCoroutine(StartRoutine()); }

Coroutine SplineEmitterMover::StartRoutine() {
  Fraction = StartFraction;
  CachedTransform = transform();
  TargetSpeed = kTargetSpeed;
  CurrentSpeed = 0.0f;
  if (!Spline) co_return;
  while (Spline && !Spline->isInitialized()) co_await NextFrame{};
  if (!Spline) co_return;
  Runner = Object::FindObjectOfType<TrackRunner>();
  PlaceAtStart();
  if (Application::isPlaying()) {
    Pool.Fill(Template.get());
    if (Template) Template->SetActive(false);
  }
}

void SplineEmitterMover::PlaceAtStart() {
  if (Spline) SplineWalk::PlaceAt(*Spline, *transform(), StartFraction, Orient);
}

void SplineEmitterMover::Step() {
  if (!Spline || !Spline->isInitialized()) return;
  if (!Application::isPlaying() || !Runner) {
    PlaceAtStart();
    return;
  }
  // A standing runner freezes the walk and the drop countdown alike; CurrentSpeed is kept for when
  // the runner moves again.
  if (Runner->Speed == 0.0f) return;
  // At a delta of 0.02 the speed goes from 0 to 0.52, then to about 1.03: the gain shrinks as 26
  // comes nearer.
  CurrentSpeed = Mathf::Lerp(CurrentSpeed, TargetSpeed, Time::deltaTime());
  Emit();
  SplineWalk walk{Orient, FastMove, ByDistance, Clamping};
  walk.Step(*Spline, *transform(), Fraction, Forward, CurrentSpeed);
  // Only a Fraction of exactly 1 starts the walk over; reaching 0 on a backward walk does not.
  if (Fraction == 1.0f) {
    Fraction = 0.0f;
    PlaceAtStart();
  }
}

void SplineEmitterMover::Emit() {
  if (Pool.empty()) return;
  // The countdown starts at 0, so the first step with a moving runner and a filled pool drops a
  // copy. ResetState leaves it as it is.
  EmitCountdown -= Time::fixedDeltaTime();
  if (EmitCountdown >= 0.0f) return;
  EmitCountdown = Random::Range(kMinInterval, kMaxInterval);
  Pool.Drop(Template ? Template->transform()->position() : transform()->position(), kSideScatter);
}

void SplineEmitterMover::ResetState(bool /*keepProgress*/) {
  Fraction = StartFraction;
  PlaceAtStart();
  CurrentSpeed = 0.0f;
  if (Application::isPlaying()) Pool.Fill(Template.get());
}

}  // namespace trackway
