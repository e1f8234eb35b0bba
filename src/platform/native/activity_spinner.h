#pragma once
// The native activity spinner shown over the game while a native view opens. Its local form keeps whether it
// is shown, how often it was, and every show and hide with its real time, in the engine's native services.
#include <vector>

#include "platform/native/native_services.h"

namespace trackway {

class ActivitySpinner {
 public:
  static void Show();
  static void Hide();
  static bool IsShowing();
  // How many times it was shown since the engine started.
  static int timesShown();
  // Every show and hide that changed it, in order.
  static std::vector<NativeServices::SpinnerChange> changes();
};

}  // namespace trackway
