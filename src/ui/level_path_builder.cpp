/*
 * Walks the group's levels in the order the database gives them and stores the frontier as a level
 * name, or clears that name and sets a plain limit.
 */
#include "ui/level_path_builder.h"

#include "flow/level_database.h"
#include "ui/ui_config.h"

namespace trackway {

void LevelPathBuilder::UpdateScrollLimit() {
  if (!limitFromProgress) return;
  LevelDatabase* levels = LevelDatabase::Instance();
  if (levels) {
    for (const LevelDatabase::LevelPtr& level : levels->LevelsOfGroup(group)) {
      if (!level || !level->DistanceLevel || !level->Record) continue;
      const float threshold = level->Name == ui_config::kSpecialDistanceLevel
                                  ? ui_config::kSpecialDistanceThreshold
                                  : ui_config::kDistanceThreshold;
      if (level->Record->BestDistance < threshold) {
        // scrollLimit keeps its earlier value here, so a non-empty limitLevel has to take
        // precedence.
        limitLevel = level->Name;
        return;
      }
    }
  }
  limitLevel.clear();
  scrollLimit = ui_config::kNoFrontierScrollLimit;
}

}  // namespace trackway
