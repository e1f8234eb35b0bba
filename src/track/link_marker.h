#pragma once
// The level's one marker of an offered link, made by the game state at Awake: the component and its settled
// flag. The marker does not move and changes no materials.
#include "flow/track_object.h"

namespace trackway {

class LinkMarker : public TrackObject {
  TRACKWAY_COMPONENT(LinkMarker, TrackObject)

 public:
  bool Settled = false;
};

}  // namespace trackway
