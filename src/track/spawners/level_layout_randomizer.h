#pragma once
// A track laid out from segment prefabs by the clone builder on the same object. At Start it keeps only the
// prefabs that suit the current level's stage (at most kMaxStage); once the spline is ready it builds, and
// every respawn and restart rebuilds the clones, re-draws every segment's content and shows segments 0 to 5.
// Entering a segment slides the window on: it grows to eight shown segments and then slides.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/game_object.h"

namespace trackway {

class RandomObjectSet;
class SplineCloneBuilder;

class LevelLayoutRandomizer : public TrackObject {
  TRACKWAY_COMPONENT(LevelLayoutRandomizer, TrackObject)

 public:
  static constexpr int kMaxStage = 5;
  static constexpr int kTailAfterRebuild = -3;

  std::vector<Ref<RandomObjectSet>> Sets;
  Ref<SplineCloneBuilder> Builder;
  int WindowHead = 0;
  int WindowTail = kTailAfterRebuild;
  bool Built = false;

  // The prefabs, in order, whose SegmentDifficulty suits the stage; those without one are dropped.
  static std::vector<Ref<GameObject>> SuitingPrefabs(const std::vector<Ref<GameObject>>& prefabs, int stage);

  void Start() override;
  void Update() override;
  void ResetState(bool keepProgress) override;
  void AdvanceWindow();
};

}  // namespace trackway
