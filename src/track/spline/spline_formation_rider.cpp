/*
 * Rides a spline for one member of a formation. BeforeStart and Initialize both force fixed
 * updates and drop the segment anchor; Initialize then binds the move for the position mode and
 * records the fraction that ResetToStart goes back to. In the along-length mode each move is
 * followed by the leader's check, which may deactivate a window found among the parents.
 */
#include "track/spline/spline_formation_rider.h"

#include "flow/device_settings.h"
#include "platform/core/fields.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/triggers/track_window_activator.h"

namespace trackway {

void SplineFormationRider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Moving", Moving);
  f("Leader", Leader);
}

void SplineFormationRider::Awake() {
  Super::Awake();
  DisableOnLowEnd();
}

void SplineFormationRider::BeforeStart() {
  UpdateMode = kFixedUpdate;
  SetAnchorToSegment(false);
}

bool SplineFormationRider::Initialize() {
  if (!IsReady()) return false;
  UpdateMode = kFixedUpdate;
  SetAnchorToSegment(false);
  switch (PositionMode) {
    case kAlongLength:
    case kByDistance:
      if (PositionMode == kAlongLength)
        MoveStep = [this] { MoveAlongLengthToEnd(); };
      else
        BindMove(kByDistance);
      // The bound is set before the copy so that CurrentPosition carries it too.
      InitialPosition.setBound(Spline->length());
      CurrentPosition = InitialPosition;
      Fraction = Spline->FractionAt(CurrentPosition.value());
      break;
    default:
      BindMove(kByFraction);
      InitialPosition.clearBound();
      CurrentPosition = InitialPosition;
      Fraction = CurrentPosition.value();
      break;
  }
  // The start is the fraction of the start value: in the distance modes the value is a distance, and taking
  // it as a fraction would put every member at the end of its spline.
  StartFraction = Fraction;
  ResetToStart();
  return true;
}

void SplineFormationRider::ResetToStart() {
  AnchorSegment = {};
  SegmentLocal = 0.0f;
  Fraction = StartFraction;
  if (enabled() && Spline) PlaceAtFraction();
}

void SplineFormationRider::MoveAlongLengthToEnd() {
  MoveAlongLength();
  // The direction read here is the one the move has just stored, so a move that turns the rider
  // round at the end leaves the window alone.
  if (Leader && CurrentPosition.direction() == 1 && Fraction == 1.0f) {
    if (auto* window = GetComponentInParent<TrackWindowActivator>()) window->Deactivate();
  }
}

void SplineFormationRider::DisableOnLowEnd() {
  auto* spinner = GetComponentInChildren<FixedStepTurner>();
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->LowEndDevice() && spinner) spinner->setEnabled(false);
}

}  // namespace trackway
