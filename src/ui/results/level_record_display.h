#pragma once
// Displays of the current level's extra entries. LevelRecordDisplay writes the values of the kind-0 entries
// into one row of texts and those of the kind-5 entries into another; DistanceRecordDisplay writes the kind-4
// values into its row and shows the run's total distance. A row stops filling when it has no more texts.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class Text;
class TrackRunner;

class LevelRecordDisplay : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelRecordDisplay, MonoBehaviour)

 public:
  static constexpr int kRowAKind = 0;
  static constexpr int kRowBKind = 5;

  std::vector<Ref<Text>> rowB;
  std::vector<Ref<Text>> rowA;

  void Reflect(Fields& f) override;
  void Start() override;
};

class DistanceRecordDisplay : public MonoBehaviour {
  TRACKWAY_COMPONENT(DistanceRecordDisplay, MonoBehaviour)

 public:
  static constexpr int kDistanceKind = 4;

  Ref<trackway::Animator> animator;
  std::vector<Ref<Text>> labels;
  Ref<Text> distanceLabel;
  Ref<TrackRunner> runner;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Start() override;
  // The run's total distance into the distance label, with the display's state.
  void ShowDistance();
};

}  // namespace trackway
