/*
 * Cycles an object through waiting, being placed ahead of the runner, and drifting back along the
 * spline. Start finds the runner and lanes and draws the first wait; after that the mode-driven
 * DriftUpdate does the work. When a wait ends, Reposition sets the pose and clears LanePlaced, so
 * the following update draws a new lane and speed before the first drift step. DriftStep starts
 * the next wait once the runner is past.
 */
#include "track/scenery/spline_drifter.h"

#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/spline/track_spline.h"
#include "track/spline/spline_walk.h"
#include "track/spline/track_lanes.h"

namespace trackway {

void SplineDrifter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("Clamping", Clamping);
  f("StartFraction", StartFraction);
  f("Speed", Speed);
  f("Forward", Forward);
  f("UpdateMode", UpdateMode);
  f("LaneMin", LaneMin);
  f("LaneMax", LaneMax);
  f("Body", Body);
}

void SplineDrifter::Start() { StartCoroutine(StartRoutine()); }

Coroutine SplineDrifter::StartRoutine() {
  Runner = Object::FindObjectOfType<TrackRunner>();
  Lanes = Spline ? Spline->GetComponent<TrackLanes>() : nullptr;
  Fraction = StartFraction;
  // The sign is dropped because the direction of travel is passed separately to MoveByDistance.
  Speed = Mathf::Abs(Speed);
  BaseSpeed = Speed;
  CachedTransform = transform();
  WaitTimer = Random::Range(kMinWait, kMaxWait);
  if (!Spline) co_return;
  while (Spline && !Spline->isInitialized()) co_await NextFrame{};
}

void SplineDrifter::PlaceLane() {
  const float w = Lanes ? Lanes->LaneWidth : 0.0f;
  // Without a positive lane width LanePlaced stays false, so the draw is tried again on the next
  // update.
  if (LanePlaced || !(w > 0.0f)) return;
  Lane = Random::Range(LaneMin, LaneMax);
  const float g = static_cast<float>(Lane) + 1.0f;
  const float h = Forward ? g : -g;
  const float f = Random::Range(-0.5f * w, 0.5f * w);
  if (Body) {
    Transform* body = Body->transform();
    Vector3 p = body->localPosition();
    // With w 3, lane 0 and f 0.5, g is 1: Forward gives x = -(0.5 + 3 - 1) = -2.5, otherwise x =
    // -(0.5 - 3 - 1) = 3.5.
    p.x = -(f + w * h - g);
    body->setLocalPosition(p);
  }
  // The scatter is taken from BaseSpeed, not from the last Speed, so repeated placements do not
  // drift away from the scene's value.
  Speed = BaseSpeed + Random::Range(-kSpeedScatter, kSpeedScatter);
  LanePlaced = true;
}

void SplineDrifter::DriftUpdate() {
  if (!Spline || !Spline->isInitialized()) return;
  if (!Application::isPlaying()) {
    SplineWalk::PlaceAt(*Spline, *transform(), StartFraction, true);
    return;
  }
  PlaceLane();
  GameState* state = GameState::Instance();
  // Below this check the wait and the drift advance only while the game runs, so a pause freezes
  // both.
  if (!state || state->State != GameState::kRunning) return;
  if (WaitTimer > 0.0f) {
    WaitTimer -= Time::fixedDeltaTime();
    if (WaitTimer <= 0.0f) {
      Reposition(-1, Random::Range(kMinAhead, kMaxAhead));
      if (Body) Body->ResetState(false);
    }
    return;
  }
  DriftStep();
}

void SplineDrifter::Reposition(int direction, float ahead) {
  if (!Spline) return;
  Fraction = (Runner ? Runner->TrackPosition : 0.0f) + ahead;
  int dir = direction;
  Vector3 p = Spline->MoveByDistance(Fraction, dir, Speed * Time::deltaTime(),
                                     SplineClampingFromCode(Clamping), true);
  transform()->SetPositionAndRotation(p, Spline->OrientationAt(Fraction));
  LanePlaced = false;
}

void SplineDrifter::DriftStep() {
  int dir = -1;
  Vector3 p = Spline->MoveByDistance(Fraction, dir, Speed * Time::deltaTime(),
                                     SplineClampingFromCode(Clamping), true);
  transform()->SetPositionAndRotation(p, Spline->OrientationAt(Fraction));
  const float b = (Runner ? Runner->SplineDistance : 0.0f) - Spline->DistanceAt(Fraction);
  const float len = Spline->length();
  // The first test covers a closed spline's seam: with length 1000, the runner at 20 and the
  // drifter at 955, b is -935 and b + len is 65, inside the band.
  const bool passed = (kPassedMin < b + len && b + len < kPassedMax) || (kPassedMin < b && b < kPassedMax);
  if (passed) WaitTimer = Random::Range(kMinWait, kMaxWait);
}

void SplineDrifter::ResetState(bool /*keepProgress*/) {
  Fraction = StartFraction;
  WaitTimer = Random::Range(kMinWait, kMaxWait);
  // The hidden position lasts through the new wait, as no drift step runs until Reposition
  // replaces it.
  transform()->setPosition(kHiddenPosition);
}

}  // namespace trackway
