/*
 * Holds one open flag and keeps the content object's visibility in step with it. Position checks,
 * trigger zones and resets all go through Activate and Deactivate, while SetActiveFlag bypasses
 * the content. Awake must run first, since it finds the runner and stores the pose that a reset
 * restores.
 */
#include "track/triggers/track_window_activator.h"

#include <limits>

#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "track/triggers/trigger_activators.h"

namespace trackway {

void TrackWindowActivator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ActivationMode", ActivationMode);
  f("Start", Start);
  f("End", End);
  f("StartTrigger", StartTrigger);
  f("EndTrigger", EndTrigger);
  f("StartTriggers", StartTriggers);
  f("EndTriggers", EndTriggers);
  f("Content", Content);
  f("DeactivateOnReset", DeactivateOnReset);
  f("RestorePoseOnReset", RestorePoseOnReset);
}

void TrackWindowActivator::Awake() {
  Runner = Object::FindObjectOfType<TrackRunner>();
  StartPosition = transform()->position();
  StartRotation = transform()->rotation();
  if (Content) Content->SetActive(false);
}

float TrackWindowActivator::RunnerPosition() const {
  return Runner ? Runner->TrackPosition : std::numeric_limits<float>::quiet_NaN();
}

// Makes at most one change per call and sees only the current position: a runner that jumps from
// before Start to beyond End between two calls never opens the window.
void TrackWindowActivator::UpdateWindow() {
  if (ActivationMode != kByTrackPosition) return;
  // Every comparison with NaN fails, so a NaN position neither opens nor closes the window.
  if (!active_) {
    if (RunnerPosition() >= Start && RunnerPosition() < End) Activate();
  } else if (RunnerPosition() < Start || RunnerPosition() > End) {
    Deactivate();
  }
}

void TrackWindowActivator::Activate() {
  active_ = true;
  if (Content) Content->SetActive(true);
}

void TrackWindowActivator::Deactivate() {
  active_ = false;
  if (Content) Content->SetActive(false);
}

// The window closes before the pose is restored, so the content is hidden when the object jumps
// back.
void TrackWindowActivator::ResetState(bool keepProgress) {
  if (!keepProgress || DeactivateOnReset) Deactivate();
  if (RestorePoseOnReset) transform()->SetPositionAndRotation(StartPosition, StartRotation);
  Super::ResetState(keepProgress);
}

}  // namespace trackway
