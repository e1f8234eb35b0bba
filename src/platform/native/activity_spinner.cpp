/*
 * Turns the spinner on and off in the state held by the current NativeServices, so nothing is kept
 * here. Calls that would not change it are ignored: Show, Show, Hide counts one showing and
 * records two changes. With no services running, Show and Hide do nothing and the queries answer
 * false, 0 or an empty list.
 */
#include "platform/native/activity_spinner.h"

#include "platform/core/time.h"

namespace trackway {

void ActivitySpinner::Show() {
  NativeServices* native = NativeServices::Current();
  if (!native || native->spinner.showing) return;
  native->spinner.showing = true;
  ++native->spinner.timesShown;
  native->spinner.changes.push_back({true, Time::realtimeSinceStartup()});
}

void ActivitySpinner::Hide() {
  NativeServices* native = NativeServices::Current();
  if (!native || !native->spinner.showing) return;
  native->spinner.showing = false;
  native->spinner.changes.push_back({false, Time::realtimeSinceStartup()});
}

bool ActivitySpinner::IsShowing() {
  NativeServices* native = NativeServices::Current();
  return native && native->spinner.showing;
}

int ActivitySpinner::timesShown() {
  NativeServices* native = NativeServices::Current();
  return native ? native->spinner.timesShown : 0;
}

std::vector<NativeServices::SpinnerChange> ActivitySpinner::changes() {
  NativeServices* native = NativeServices::Current();
  return native ? native->spinner.changes : std::vector<NativeServices::SpinnerChange>{};
}

}  // namespace trackway
