#pragma once
// The label key of an objective type and which best value goes with it: type 0 counts items (key A), types
// 1 and 3 are distances (key B), type 2 counts items (key C); any other type takes key A and no best.
#include "flow/run/level_definition.h"
#include "ui/ui_config.h"

namespace trackway {

struct ObjectiveKey {
  static constexpr int kNoBest = 0;
  static constexpr int kBestCount = 1;
  static constexpr int kBestDistance = 2;

  const char* labelKey = ui_config::kObjectiveKeyA;
  int best = kNoBest;
};

inline ObjectiveKey ObjectiveKeyOf(int objectiveType) {
  switch (objectiveType) {
    case LevelDefinition::kItemObjective: return {ui_config::kObjectiveKeyA, ObjectiveKey::kBestCount};
    case LevelDefinition::kDistanceObjective:
    case LevelDefinition::kDistanceObjectiveB:
      return {ui_config::kObjectiveKeyB, ObjectiveKey::kBestDistance};
    case LevelDefinition::kItemObjectiveB: return {ui_config::kObjectiveKeyC, ObjectiveKey::kBestCount};
    default: return {};
  }
}

}  // namespace trackway
