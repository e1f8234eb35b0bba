#pragma once
// The recorded leader that rides ahead of the player: the two set-up calls the game state makes at Awake.
// No replay rides.
#include "flow/track_object.h"

namespace trackway {

class CraftAvatar : public TrackObject {
  TRACKWAY_COMPONENT(CraftAvatar, TrackObject)

 public:
  void SetupAnimator() {}
  void ShowModel(bool show) { (void)show; }
};

}  // namespace trackway
