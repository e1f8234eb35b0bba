#pragma once
// The main camera's fly-in at the start of a level. So far only its duration, which the runner's countdown
// reads; the easing itself comes with its own work.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CameraFovEaser : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraFovEaser, MonoBehaviour)

 public:
  float Duration = 4.0f;
  float Remaining = 0.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Duration", Duration);
  }
};

}  // namespace trackway
