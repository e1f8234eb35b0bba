#pragma once
// The activity spinner shown for a while after a native view is asked for: shown at once and hidden after a
// wait in real time, so it goes also while the game is paused (time scale 0). The wait runs as a coroutine of
// its owner; an owner switched off mid-wait calls Cancel, which hides the spinner the stopped wait would
// otherwise leave on screen.
#include <memory>

#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ActivitySpinnerWait {
 public:
  void Start(MonoBehaviour& owner, float seconds);
  void Cancel();
  bool waiting() const { return state_->shown; }

 private:
  struct State {
    bool shown = false;
  };
  Coroutine Run(float seconds);
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace trackway
