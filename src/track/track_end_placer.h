#pragma once
// Puts the end-of-track object beyond the end of an open track spline when a run starts. So far only the
// call the runner makes; the placing itself comes with its own work.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackSpline;

class TrackEndPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackEndPlacer, MonoBehaviour)

 public:
  void Place(TrackSpline* spline) { (void)spline; }
};

}  // namespace trackway
