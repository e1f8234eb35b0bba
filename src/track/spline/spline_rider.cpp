/*
 * Carries an object along its own spline, one step per update. The Start coroutine and RiderUpdate
 * share the Initialized flag, so whichever first finds the spline ready does the initialising.
 * That binds MoveStep for the position mode; each move then advances Fraction and stores the
 * direction, and PlaceAt writes the Transform. Fraction is the rider's real place: the moves here
 * update only the direction of CurrentPosition, not its value.
 */
#include "track/spline/spline_rider.h"

#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace trackway {

void SplineRider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("FastMove", FastMove);
  f("PositionMode", PositionMode);
  f("InitialPosition", InitialPosition);
  f("Speed", Speed);
  f("Clamping", Clamping);
  f("Orient", Orient);
  f("OrientUp", OrientUp);
  f("AnchorToSegment", AnchorToSegment);
}

int SplineRider::GameStateCode() {
  GameState* state = GameState::Instance();
  return state ? state->State : kNoGameState;
}

bool SplineRider::IsReady() const { return Spline && Spline->isInitialized(); }

bool SplineRider::Initialize() {
  if (!IsReady()) return false;
  BindMove(PositionMode);
  InitialPosition.setBound(Spline->length());
  CurrentPosition = InitialPosition;
  StartFraction = InitialPosition.value();
  ResetToStartFraction();
  return true;
}

void SplineRider::Move() {
  if (MoveStep) MoveStep();
}

// Unknown modes fall back to the fraction move. The bound functions capture this rider, so
// MoveStep must not be handed to another one.
void SplineRider::BindMove(int mode) {
  switch (mode) {
    case kByDistance: MoveStep = [this] { MoveByDistance(); }; break;
    case kAlongLength: MoveStep = [this] { MoveAlongLength(); }; break;
    case kByFraction:
    default: MoveStep = [this] { MoveByFraction(); }; break;
  }
}

void SplineRider::Orientate() {
  if (!Spline) return;
  // With OrientUp the rider's up side leans along the tangent while it keeps facing the world's
  // forward axis as nearly as that allows.
  Quaternion q = OrientUp ? Quaternion::LookRotation(Vector3::forward(), Spline->TangentAt(Fraction))
                          : Spline->OrientationAt(Fraction);
  cachedTransform()->setRotation(q);
}

void SplineRider::PlaceAt(const Vector3& point) {
  cachedTransform()->setPosition(point);
  if (Orient) Orientate();
}

void SplineRider::PlaceAtFraction() { PlaceAt(Spline->ExactPositionAt(Fraction)); }

void SplineRider::ResetToStartFraction() {
  AnchorSegment = {};
  SegmentLocal = 0.0f;
  Fraction = Mathf::Clamp01(StartFraction);
  PlaceAtFraction();
}

void SplineRider::MoveByFraction() {
  int dir = CurrentPosition.direction();
  // The call advances Fraction and may turn dir, so it has to come before PlaceAt, whose turning
  // reads the new Fraction.
  Vector3 p = Spline->MoveByFraction(Fraction, dir, StepDistance(), clamping(), FastMove);
  CurrentPosition.setDirection(dir);
  PlaceAt(p);
}

void SplineRider::MoveByDistance() {
  int dir = CurrentPosition.direction();
  Vector3 p = Spline->MoveByDistance(Fraction, dir, StepDistance(), clamping(), FastMove);
  CurrentPosition.setDirection(dir);
  PlaceAt(p);
}

void SplineRider::MoveAlongLength() {
  int dir = CurrentPosition.direction();
  // FastMove plays no part in this mode.
  Vector3 p = Spline->Move(Fraction, dir, StepDistance(), clamping());
  CurrentPosition.setDirection(dir);
  PlaceAt(p);
}

void SplineRider::SetSpline(TrackSpline* spline) {
  if (Spline.get() == spline) return;
  Spline = spline;
  Initialize();
}

void SplineRider::SetPositionMode(int mode) {
  if (PositionMode == mode) return;
  PositionMode = mode;
  Initialize();
}

// Leaves the rider where it is; the new record takes effect at the next Initialize.
void SplineRider::SetInitialPosition(const SplinePosition& record) {
  InitialPosition = record;
  if (PositionMode != kByFraction && IsReady())
    InitialPosition.setBound(Spline->length());
  else
    InitialPosition.setValue(InitialPosition.value());
}

void SplineRider::SetAnchorToSegment(bool anchor) {
  // The segment is looked up before the flag changes, so the first anchored update already has a
  // place to start from.
  if (anchor != AnchorToSegment && IsReady()) AnchorSegment = Spline->SegmentAt(Fraction, SegmentLocal);
  AnchorToSegment = anchor;
}

float SplineRider::position() const {
  if (PositionMode != kByFraction && Spline) return Spline->DistanceAt(Fraction);
  return Fraction;
}

// Sets the fraction only; the Transform follows with the next move.
void SplineRider::setPosition(float value) {
  CurrentPosition.setValue(value);
  Fraction = PositionMode != kByFraction && Spline ? Spline->FractionAt(CurrentPosition.value())
                                                   : CurrentPosition.value();
}

SplineSegment SplineRider::CurrentSegment() const {
  if (AnchorToSegment) return AnchorSegment;
  float local = 0.0f;
  return Spline ? Spline->SegmentAt(Fraction, local) : SplineSegment{};
}

float SplineRider::segmentLocal() {
  // A value of -1 marks a local fraction not yet computed. The lookup fills in both the segment
  // and the fraction within it.
  if (SegmentLocal == -1.0f && Spline) AnchorSegment = Spline->SegmentAt(Fraction, SegmentLocal);
  return SegmentLocal;
}

void SplineRider::RiderUpdate() {
  if (!IsReady()) return;
  if (!Initialized) {
    Initialized = Initialize();
    if (!Initialized) return;
  }
  if (!Gate()) return;
  // An anchored rider's place is its segment and local fraction, so it keeps to that segment even
  // if the spline has changed since the last update.
  if (AnchorToSegment && AnchorSegment) Fraction = Spline->SegmentToFraction(AnchorSegment, SegmentLocal);
  Move();
  // The new place must be remembered after the move, or the next update would return to the old
  // segment and undo the step.
  if (AnchorToSegment && Spline) AnchorSegment = Spline->SegmentAt(Fraction, SegmentLocal);
}

void SplineRider::Start() { StartCoroutine(StartRoutine()); }

Coroutine SplineRider::StartRoutine() {
  BeforeStart();
  if (!Spline) co_return;
  while (!IsReady()) {
    // The spline may be cleared during the wait; without this test the loop would never end, as a
    // null spline is never ready.
    if (!Spline) co_return;
    co_await NextFrame{};
  }
  // An update may have initialised the rider during the wait, and a second pass would throw it
  // back to its start.
  if (!Initialized) Initialized = Initialize();
}

}  // namespace trackway
