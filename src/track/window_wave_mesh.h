#pragma once
// A moving water surface shown inside a window of track position: the component by which pickups tell moving
// ground from still ground. It makes no waves and shows no window.
#include "flow/track_object.h"

namespace trackway {

class WindowWaveMesh : public TrackObject {
  TRACKWAY_COMPONENT(WindowWaveMesh, TrackObject)
};

}  // namespace trackway
