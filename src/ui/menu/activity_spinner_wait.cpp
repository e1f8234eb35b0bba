#include "ui/menu/activity_spinner_wait.h"

#include "platform/native/activity_spinner.h"

namespace trackway {

void ActivitySpinnerWait::Start(MonoBehaviour& owner, float seconds) { owner.StartCoroutine(Run(seconds)); }

Coroutine ActivitySpinnerWait::Run(float seconds) {
  // Runs up to the wait inside StartCoroutine, so the state is taken while this object surely lives; the
  // rest touches only the shared state.
  const std::shared_ptr<State> state = state_;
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
