#pragma once
// An obstacle ahead that the craft can link to and be pulled towards: the type, which the craft's link fields
// hold. It has no pieces or hazards and does not break.
#include "flow/track_object.h"

namespace trackway {

class LinkObstacle : public TrackObject {
  TRACKWAY_COMPONENT(LinkObstacle, TrackObject)
};

}  // namespace trackway
