/*
 * Routes the engine's three update messages to one overridable step. UpdateMode lets a single
 * message through, so the step does not run twice in a frame by way of two messages.
 */
#include "platform/spline/spline_controller.h"

#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace trackway {

void SplineController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("UpdateMode", UpdateMode);
}

Transform* SplineController::cachedTransform() {
  if (!transform_) transform_ = transform();
  return transform_.get();
}

float SplineController::FrameDelta() { return Application::isPlaying() ? Time::deltaTime() : 0.0f; }

void SplineController::Update() {
  if (UpdateMode == kUpdate && Application::isPlaying()) ControllerUpdate();
}

void SplineController::LateUpdate() {
  // Unlike Update, this mode and FixedUpdate run the step without asking whether the application
  // is playing.
  if (UpdateMode == kLateUpdate) ControllerUpdate();
}

void SplineController::FixedUpdate() {
  if (UpdateMode == kFixedUpdate) ControllerUpdate();
}

}  // namespace trackway
