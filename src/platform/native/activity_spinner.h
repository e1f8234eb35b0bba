#pragma once
// The native activity spinner shown over the game while a native view opens. Its local form keeps whether it
// is shown and how often it was, in the engine's native services.
namespace trackway {

class ActivitySpinner {
 public:
  static void Show();
  static void Hide();
  static bool IsShowing();
  // How many times it was shown since the engine started.
  static int timesShown();
};

}  // namespace trackway
