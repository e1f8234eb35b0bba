#pragma once
// The wreck a crash leaves behind: the break-apart that the checkpoint manager starts, and the wreck's life
// of 6 s after it, at the end of which the wreck removes itself. Its pieces do not scatter.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;

class BreakApart : public MonoBehaviour {
  TRACKWAY_COMPONENT(BreakApart, MonoBehaviour)

 public:
  // Seconds a wreck stays after breaking apart.
  static constexpr float kLifetime = 6.0f;

  // Seconds left; the wreck idles while it is 0.
  float Lifetime = 0.0f;

  // Breaks the wreck apart; it goes kLifetime seconds later.
  void Explode() { Lifetime = kLifetime; }

  void Update() override;
};

}  // namespace trackway
