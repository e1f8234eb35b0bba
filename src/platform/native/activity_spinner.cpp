#include "platform/native/activity_spinner.h"

#include "platform/native/native_services.h"

namespace trackway {

void ActivitySpinner::Show() {
  NativeServices* native = NativeServices::Current();
  if (!native || native->spinner.showing) return;
  native->spinner.showing = true;
  ++native->spinner.timesShown;
}

void ActivitySpinner::Hide() {
  if (NativeServices* native = NativeServices::Current()) native->spinner.showing = false;
}

bool ActivitySpinner::IsShowing() {
  NativeServices* native = NativeServices::Current();
  return native && native->spinner.showing;
}

int ActivitySpinner::timesShown() {
  NativeServices* native = NativeServices::Current();
  return native ? native->spinner.timesShown : 0;
}

}  // namespace trackway
