#pragma once
// The width of a track, on the track spline's object or below it: a placer's craft brakes beyond half of it.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackWidth : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackWidth, MonoBehaviour)

 public:
  float Width = 0.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Width", Width);
  }
};

}  // namespace trackway
