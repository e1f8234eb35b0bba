#pragma once
// The player's craft that follows the runner's anchor. Only what the runner reads of it so far: its own state
// code and its runner; the craft's behaviour comes with its own work.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackRunner;

class CraftController : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftController, MonoBehaviour)

 public:
  // Craft state codes: 0 ground, 1 side-step, 2 boost pad, 3 air, 4 wall, 5 riding a track follower,
  // 6 wrecked, 7 launched, 15 linked.
  int CraftState = 0;
  Ref<TrackRunner> Runner;

  void Reflect(Fields& f) override;
};

}  // namespace trackway
