#pragma once
// An obstacle ahead that the craft can link to and be pulled towards. So far only the type, which the craft's
// link fields hold; the obstacle's pieces, hazards and breaking come with its own work.
#include "flow/track_object.h"

namespace trackway {

class LinkObstacle : public TrackObject {
  TRACKWAY_COMPONENT(LinkObstacle, TrackObject)
};

}  // namespace trackway
