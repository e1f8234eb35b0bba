#pragma once
// The progress rules the level map shares: a count level's share of its target, and the best distance a
// distance level needs before the map treats it as done.
#include <string>

#include "progress/level_progress_record.h"
#include "ui/ui_config.h"

namespace trackway {

// BestCount / BestTarget; 0 for a target of 0 or below.
inline float CountFraction(const LevelProgressRecord& record) {
  return record.BestTarget > 0 ? record.BestCount / static_cast<float>(record.BestTarget) : 0.0f;
}

// The distance after which a distance level no longer holds the map back: lower for the special level.
inline float DistanceThreshold(const std::string& levelName) {
  return levelName == ui_config::kSpecialDistanceLevel ? ui_config::kSpecialDistanceThreshold
                                                       : ui_config::kDistanceThreshold;
}

}  // namespace trackway
