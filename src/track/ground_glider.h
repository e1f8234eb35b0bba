#pragma once
// Keeps an object gliding just above a moving ground surface: the two settings that a pickup gives it when it
// finds itself over moving water. The object does not glide.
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
