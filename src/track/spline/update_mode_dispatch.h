#pragma once
// Runs a component's step from the engine message its update mode names: Update, LateUpdate or
// FixedUpdate (the spline kit's codes).
#include "flow/run/track_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/spline/spline_controller.h"

namespace trackway {

template <class Base>
class UpdateModeDispatch : public Base {
 public:
  int UpdateMode = SplineController::kUpdate;

  void Update() override {
    if (UpdateMode == SplineController::kUpdate) ModeStep();
  }
  void LateUpdate() override {
    if (UpdateMode == SplineController::kLateUpdate) ModeStep();
  }
  void FixedUpdate() override {
    if (UpdateMode == SplineController::kFixedUpdate) ModeStep();
  }

 protected:
  // The step the update mode runs.
  virtual void ModeStep() = 0;
};

using ModeDrivenBehaviour = UpdateModeDispatch<MonoBehaviour>;
using ModeDrivenTrackObject = UpdateModeDispatch<TrackObject>;

}  // namespace trackway
