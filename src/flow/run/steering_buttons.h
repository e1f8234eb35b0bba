#pragma once
// The two on-screen steering buttons. A touch on a button calls the run controller's setter with true and
// letting go calls it with false; here the touches arrive as the two named input buttons, so the flags change
// only on a press or a release and the controller steering in between keeps its own writes.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class SteeringButtons : public MonoBehaviour {
  TRACKWAY_COMPONENT(SteeringButtons, MonoBehaviour)

 public:
  void Update() override;
};

}  // namespace trackway
