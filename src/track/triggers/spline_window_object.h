#pragma once
// A window over spline-attached objects: a reset of the window also puts every attached object under it
// back at its start.
#include <vector>

#include "track/triggers/track_window_activator.h"

namespace trackway {

class SplineAttachedObject;

class SplineWindowObject : public TrackWindowActivator {
  TRACKWAY_COMPONENT(SplineWindowObject, TrackWindowActivator)

 public:
  std::vector<Ref<SplineAttachedObject>> Attached;

  void Awake() override;
  void FixedUpdate() override { UpdateWindow(); }
  void ResetState(bool keepProgress) override;
};

}  // namespace trackway
