/*
 * Supplies the rider with its own move step, WrapMove, and a gate that decides when it may run.
 * Initialize binds the start position to the spline's length before copying it, so that
 * CurrentPosition carries the same bound.
 */
#include "track/spline/spline_attached_object.h"

#include "flow/run/game_state.h"
#include "platform/core/fields.h"

namespace trackway {

void SplineAttachedObject::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FreeRun", FreeRun);
  f("RangeStart", RangeStart);
  f("RangeEnd", RangeEnd);
}

bool SplineAttachedObject::Initialize() {
  if (!IsReady()) return false;
  MoveStep = [this] { WrapMove(); };
  InitialPosition.setBound(Spline->length());
  CurrentPosition = InitialPosition;
  StartFraction = InitialPosition.value();
  SetPosition();
  return true;
}

void SplineAttachedObject::SetPosition() {
  if (!IsReady()) return;
  ResetToStartFraction();
}

void SplineAttachedObject::Replace() {
  if (Initialized) SetPosition();
}

void SplineAttachedObject::Place(const Vector3& worldPosition) {
  if (!Spline) return;
  Fraction = Spline->NearestFraction(worldPosition);
  PlaceAtFraction();
}

bool SplineAttachedObject::Gate() {
  if (!FreeRun) {
    const int s = GameStateCode();
    // Placed makes the return to the start happen once per stop, however long the state lasts; the
    // next step that passes the gate clears it.
    if (!Placed && (s == GameState::kRespawning || s == GameState::kReady)) {
      Placed = true;
      SetPosition();
    }
    if (s != GameState::kRunning) return false;
  }
  Placed = false;
  return true;
}

void SplineAttachedObject::WrapMove() {
  int dir = CurrentPosition.direction();
  Vector3 p;
  // The range is tested before the move: with RangeEnd 0.8, a forward rider that reached 0.81 on
  // the last step jumps to RangeStart and moves on from there.
  if (FastMove) {
    if (dir > 0 && Fraction > RangeEnd)
      Fraction = RangeStart;
    else if (dir < 0 && Fraction < RangeStart)
      Fraction = RangeEnd;
    p = Spline->MoveByDistance(Fraction, dir, StepDistance(), clamping(), true);
  } else {
    p = Spline->MoveByDistance(Fraction, dir, StepDistance(), clamping(), false);
  }
  CurrentPosition.setDirection(dir);
  PlaceAt(p);
}

}  // namespace trackway
