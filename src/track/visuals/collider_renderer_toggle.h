#pragma once
// Switches its object's collider and renderer together, so the object neither shows nor can be hit while
// hidden. It carries the index of the music track it stands for in a rack of tracks.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;

class ColliderRendererToggle : public MonoBehaviour {
  TRACKWAY_COMPONENT(ColliderRendererToggle, MonoBehaviour)

 public:
  int TrackIndex = 0;

  void Reflect(Fields& f) override;
  // Disables the collider and the renderer when hidden, enables them otherwise (each when present).
  void Set(bool hidden);
};

}  // namespace trackway
