#pragma once
// A moving water surface shown inside a window of track position. So far only the component itself, by which
// pickups tell moving ground from still ground; the waves and the window come with their own work.
#include "flow/track_object.h"

namespace trackway {

class WindowWaveMesh : public TrackObject {
  TRACKWAY_COMPONENT(WindowWaveMesh, TrackObject)
};

}  // namespace trackway
