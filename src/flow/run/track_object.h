#pragma once
// The base of every in-level object that returns to a defined state when the craft respawns at a checkpoint
// or the level restarts.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackObject : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackObject, MonoBehaviour)

 public:
  // keepProgress: what the object gathered so far survives (a respawn past the first checkpoint). Overrides
  // call the base first.
  virtual void ResetState(bool keepProgress) { (void)keepProgress; }
};

}  // namespace trackway
