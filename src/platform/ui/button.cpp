/*
 * Checks usability at the moment of the press, before any listener runs.
 */
#include "platform/ui/button.h"

namespace trackway {

bool Button::Press() {
  if (!IsUsable()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace trackway
