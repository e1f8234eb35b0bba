#pragma once
// The stages a segment prefab suits: Difficulty (kEveryStage for all) and further stages.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class SegmentDifficulty : public MonoBehaviour {
  TRACKWAY_COMPONENT(SegmentDifficulty, MonoBehaviour)

 public:
  static constexpr int kEveryStage = -1;

  int Difficulty = kEveryStage;
  std::vector<int> ExtraDifficulties;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Difficulty", Difficulty);
    f("ExtraDifficulties", ExtraDifficulties);
  }
  bool Suits(int stage) const {
    if (Difficulty == kEveryStage || Difficulty == stage) return true;
    for (int s : ExtraDifficulties)
      if (s == stage) return true;
    return false;
  }
};

}  // namespace trackway
