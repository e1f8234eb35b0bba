#pragma once
// The lane layout of a track spline: the width of one lane, read by drifters and lane traffic.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackLanes : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackLanes, MonoBehaviour)

 public:
  float LaneWidth = 0.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("LaneWidth", LaneWidth);
  }
};

}  // namespace trackway
