/*
 * Narrows the clone builder's prefab list by stage in Start, then waits in Update for the spline
 * before the first build. ResetState does the building, so later resets take the same path. It
 * also collects the segment sets and restores the two window indices that AdvanceWindow moves when
 * a segment's trigger calls it.
 */
#include "track/spawners/level_layout_randomizer.h"

#include <algorithm>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "platform/core/transform.h"
#include "platform/spline/spline_clone_builder.h"
#include "platform/spline/track_spline.h"
#include "progress/level_progress_record.h"
#include "track/spawners/random_object_set.h"
#include "track/spawners/segment_difficulty.h"
#include "track/spawners/segment_window.h"

namespace trackway {

std::vector<Ref<GameObject>> LevelLayoutRandomizer::SuitingPrefabs(
    const std::vector<Ref<GameObject>>& prefabs, int stage) {
  std::vector<Ref<GameObject>> out;
  for (const Ref<GameObject>& p : prefabs) {
    const SegmentDifficulty* d = p ? p->GetComponent<SegmentDifficulty>() : nullptr;
    if (d && d->Suits(stage)) out.push_back(p);
  }
  return out;
}

void LevelLayoutRandomizer::Start() {
  Builder = GetComponent<SplineCloneBuilder>();
  const LevelDatabase* db = LevelDatabase::Instance();
  const LevelDatabase::LevelPtr level = db ? db->CurrentLevel() : nullptr;
  if (!Builder || !level) return;
  // A level without a record counts as stage 0, and a stage of 9 is treated as 5.
  const int stage = std::min(kMaxStage, level->Record ? static_cast<int>(level->Record->Stage) : 0);
  std::vector<Ref<GameObject>> suiting = SuitingPrefabs(Builder->Prefabs, stage);
  // When nothing suits the stage, the builder keeps its whole list and still has prefabs to lay
  // out.
  if (!suiting.empty()) Builder->Prefabs = std::move(suiting);
}

void LevelLayoutRandomizer::Update() {
  if (Built || !Builder || !Builder->Spline || !Builder->Spline->isInitialized()) return;
  // Set before the reset, so that Update does not build again on the next frame.
  Built = true;
  ResetState(false);
}

void LevelLayoutRandomizer::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  Transform* holder = segment_window::Rebuild(Builder.get());
  // Without a holder, the sets and window indices keep their earlier values.
  if (!holder) return;
  WindowHead = segment_window::kHeadAfterRebuild;
  WindowTail = kTailAfterRebuild;
  Sets = variant_draws::Collect<RandomObjectSet>(*holder, true);
  segment_window::ShowFirst(Sets, static_cast<size_t>(Builder->cloneCount()));
}

void LevelLayoutRandomizer::AdvanceWindow() { segment_window::Advance(Sets, WindowHead, WindowTail); }

}  // namespace trackway
