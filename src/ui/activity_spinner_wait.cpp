/*
 * Shows the platform's activity spinner for a stretch of real time through a coroutine on the
 * caller's behaviour, with a shared flag that lets Cancel hide it early.
 */
#include "ui/activity_spinner_wait.h"

#include "platform/native/activity_spinner.h"

namespace trackway {

void ActivitySpinnerWait::Start(MonoBehaviour& owner, float seconds) {
  owner.StartCoroutine(Run(state_, seconds));
}

// The state is passed by value, so the coroutine's own shared_ptr keeps it alive across the wait.
Coroutine ActivitySpinnerWait::Run(std::shared_ptr<State> state, float seconds) {
  ActivitySpinner::Show();
  state->shown = true;
  co_await WaitForSecondsRealtime{seconds};
  ActivitySpinner::Hide();
  state->shown = false;
}

void ActivitySpinnerWait::Cancel() {
  if (!state_->shown) return;
  ActivitySpinner::Hide();
  state_->shown = false;
}

}  // namespace trackway
