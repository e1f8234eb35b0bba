#pragma once
// The camera rig that follows the craft. So far only its follow rate, which the runner lowers when it crosses
// to another spline; the rig's motion comes with its own work.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class FollowCamera : public MonoBehaviour {
  TRACKWAY_COMPONENT(FollowCamera, MonoBehaviour)

 public:
  float FollowRate = 50.0f;

  void SetFollowRate(float rate) { FollowRate = rate; }
};

}  // namespace trackway
