#pragma once
// The player's craft that follows the runner's anchor. Only what the runner reads of it so far: its own state
// code and its runner; the craft's behaviour comes with its own work.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CheckpointManager;
class TrackRunner;

class CraftController : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftController, MonoBehaviour)

 public:
  // Craft state codes: 0 ground, 1 side-step, 2 boost pad, 3 air, 4 wall, 5 riding a track follower,
  // 6 wrecked, 7 launched, 15 linked.
  int CraftState = 0;
  Ref<TrackRunner> Runner;
  // The scene's checkpoint manager; crashes reach it through here.
  Ref<CheckpointManager> Checkpoints;
  // The craft's local z at Start, where the track offset eases back to.
  float RestOffset = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;

  // Hides the craft and enters the wrecked state (6); nothing when it is wrecked already.
  void Wreck();
  // Back to the state of a fresh start, before a respawn or a restart.
  void ResetForRespawn();
  // The local z eases towards RestOffset by rate x deltaTime (a large rate snaps it back).
  void EaseTrackOffset(int rate);
};

}  // namespace trackway
