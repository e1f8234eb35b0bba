/*
 * Runs the transition overlay as a small state machine: callers pick a mode, and FixedUpdate plays
 * its animator state and counts Timer until it falls back to idle.
 */
#include "flow/screens/visibility_switcher.h"

#include "flow/flow_config.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace trackway {

void VisibilitySwitcher::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Mode", Mode);
  f("Animator", Animator);
  f("Renderer", Renderer);
  f("Timer", Timer);
}

void VisibilitySwitcher::Start() {
  Behaviour = nullptr;
  // The type is qualified because the member named Behaviour hides it inside the class.
  for (trackway::Behaviour* b : GetComponents<trackway::Behaviour>()) {
    if (b == this || b == Animator.get() || b == Renderer.get()) continue;
    Behaviour = b;
    break;
  }
  EnableBehaviour(false);
}

void VisibilitySwitcher::FixedUpdate() {
  switch (Mode) {
    case kModeIdle:
      Timer = 0.0f;
      PlayState(flow_config::kOverlayIdleState);
      EnableBehaviour(false);
      break;
    case kModeCover:
      PlayState(flow_config::kOverlayCoverState);
      Timer += kTimerRate * Time::fixedDeltaTime();
      if (Timer > kCoverEnd) Mode = kModeIdle;
      break;
    case kModeReveal:
      PlayState(flow_config::kOverlayRevealState);
      Timer += kTimerRate * Time::fixedDeltaTime();
      // A reveal that follows a cover of 3 s starts at 0.9 and has about 1.67 s left. The animator
      // state and the behaviour change on the next fixed step, in the idle case.
      if (Timer > kRevealEnd) Mode = kModeIdle;
      break;
    default: break;
  }
}

// Mode is left alone, so in idle the next FixedUpdate switches the behaviour off again while the
// renderer stays on.
void VisibilitySwitcher::ShowAll() {
  if (Renderer) Renderer->setEnabled(true);
  EnableBehaviour(true);
}

void VisibilitySwitcher::HideAll() {
  if (Renderer) Renderer->setEnabled(false);
  EnableBehaviour(false);
}

void VisibilitySwitcher::SetModeOne() {
  Timer = 0.0f;
  EnableBehaviour(true);
  Mode = kModeCover;
}

void VisibilitySwitcher::SetModeTwo() {
  EnableBehaviour(true);
  Mode = kModeReveal;
}

void VisibilitySwitcher::EnableBehaviour(bool on) {
  if (Behaviour) Behaviour->setEnabled(on);
}

void VisibilitySwitcher::PlayState(const char* state) {
  if (Animator) Animator->Play(state);
}

}  // namespace trackway
