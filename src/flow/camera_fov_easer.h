#pragma once
// The main camera's fly-in at the start of a level: its duration, which the runner's countdown reads. The
// camera's field of view and position are not eased.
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
