/*
 * Couples emission to the rider's gate: while the game runs, each gate check first counts down in
 * Emit and then lets the rider move at the runner's speed. In the ready state the gate calls
 * ResetEmitter instead, which keeps the rider at its start and the first countdown at its full
 * 1.5.
 */
#include "track/spline/spline_emitter_controller.h"

#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace trackway {

void SplineEmitterController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("EmitOrigin", EmitOrigin);
  f("Template", Template);
}

bool SplineEmitterController::Initialize() {
  if (!IsReady()) return false;
  Runner = Object::FindObjectOfType<TrackRunner>();
  BindMove(kByDistance);
  InitialPosition.setBound(Spline->length());
  CurrentPosition = InitialPosition;
  StartFraction = InitialPosition.value();
  // Emptied first, so that the fill in ResetEmitter starts from nothing when the rider is
  // initialised again.
  Pool.Clear();
  ResetEmitter();
  if (Template) Template->SetActive(false);
  return true;
}

void SplineEmitterController::Move() {
  if (Runner) Speed = Runner->Speed;
  SplineRider::Move();
}

bool SplineEmitterController::Gate() {
  const int s = GameStateCode();
  if (s == GameState::kReady) ResetEmitter();
  if (s != GameState::kRunning) return false;
  Emit();
  return true;
}

void SplineEmitterController::ResetEmitter() {
  Countdown = kFirstCountdown;
  if (Application::isPlaying()) Pool.Fill(Template.get());
  ResetToStartFraction();
}

void SplineEmitterController::Emit() {
  // With an empty pool the countdown stands still too, so it resumes where it stopped after the
  // next fill.
  if (Pool.empty()) return;
  Countdown -= Time::fixedDeltaTime();
  if (Countdown >= 0.0f) return;
  Countdown = Random::Range(kMinInterval, kMaxInterval);
  Pool.Drop(EmitOrigin ? EmitOrigin->transform()->position() : cachedTransform()->position(), kSideScatter);
}

}  // namespace trackway
