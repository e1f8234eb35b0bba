/*
 * Compares the current level's name with a configured one at start and moves two transforms on a
 * match; without a database or level nothing moves.
 */
#include "track/spline/level_offset_adjuster.h"

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "track/track_config.h"

namespace trackway {

void LevelOffsetAdjuster::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Other", Other);
}

void LevelOffsetAdjuster::Start() {
  LevelDatabase* db = LevelDatabase::Instance();
  auto level = db ? db->CurrentLevel() : nullptr;
  if (!level || level->Name != track_config::kOffsetLevelName) return;
  Vector3 p = transform()->localPosition();
  // This shift is relative to the scene position, while Other gets an absolute local position.
  p.x -= kShiftX;
  transform()->setLocalPosition(p);
  if (Other)
    Other->setLocalPosition(
        {track_config::kOffsetOtherX, track_config::kOffsetOtherY, track_config::kOffsetOtherZ});
}

}  // namespace trackway
