#pragma once
// Puts the end-of-track object beyond the end of an open track spline when a run starts: the call the runner
// makes, which places nothing.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackSpline;

class TrackEndPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackEndPlacer, MonoBehaviour)

 public:
  void Place(TrackSpline* spline) { (void)spline; }
};

}  // namespace trackway
