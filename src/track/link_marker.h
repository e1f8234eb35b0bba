#pragma once
// The level's one marker of an offered link, made by the game state at Awake. So far only the component and
// its settled flag; its motion and materials come with the link objects' own work.
#include "flow/track_object.h"

namespace trackway {

class LinkMarker : public TrackObject {
  TRACKWAY_COMPONENT(LinkMarker, TrackObject)

 public:
  bool Settled = false;
};

}  // namespace trackway
