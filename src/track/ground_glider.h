#pragma once
// Keeps an object gliding just above a moving ground surface. So far only the two settings that a pickup
// gives it when it finds itself over moving water; the gliding comes with its own work.
#include "flow/track_object.h"
#include "platform/core/fields.h"

namespace trackway {

class GroundGlider : public TrackObject {
  TRACKWAY_COMPONENT(GroundGlider, TrackObject)

 public:
  // Height of the glide above the ground hit.
  float HeightOffset = 0.1f;
  // The component whose transform gives the height the ground is probed from.
  Ref<Component> HeightReference;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("HeightOffset", HeightOffset);
    f("HeightReference", HeightReference);
  }
};

}  // namespace trackway
