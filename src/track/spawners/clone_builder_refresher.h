#pragma once
// The rebuild and sliding window of a clone-built track whose segments carry a RandomObjectSpawner: once
// the spline is ready it builds, every respawn and restart rebuilds, and the window grows to seven shown
// segments and then slides as the player enters each segment.
#include <vector>

#include "flow/run/track_object.h"

namespace trackway {

class RandomObjectSpawner;
class SplineCloneBuilder;

class CloneBuilderRefresher : public TrackObject {
  TRACKWAY_COMPONENT(CloneBuilderRefresher, TrackObject)

 public:
  static constexpr int kTailAfterRebuild = -2;

  Ref<SplineCloneBuilder> Builder;
  std::vector<Ref<RandomObjectSpawner>> Spawners;
  int WindowHead = 0;
  int WindowTail = kTailAfterRebuild;
  bool Built = false;

  void Start() override;
  void Update() override;
  void ResetState(bool keepProgress) override;
  void AdvanceWindow();
};

}  // namespace trackway
