/*
 * Writes the values stored for the current level into rows of texts when a results display starts.
 * Both Start methods take the entry list from CurrentEntries, walk it in order and pass matching
 * values to Fill, which advances a position kept per row. ShowDistance works apart from that list:
 * it reads the total from the runner looked up in Awake.
 */
#include "ui/results/level_record_display.h"

#include <fmt/format.h>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animator.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

// The current level's extra entries, or null.
const std::vector<LevelExtraEntry>* CurrentEntries() {
  LevelDatabase* levels = LevelDatabase::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  return levels && flow ? levels->LevelExtra(flow->CurrentLevelName) : nullptr;
}

// Writes v into the next text of the row; a full row takes nothing more.
void Fill(std::vector<Ref<Text>>& row, size_t& next, const char* format, float v) {
  if (next >= row.size()) return;
  // An empty slot still uses up its position, so its value is dropped: with slots text, null, text
  // the third value lands in the third slot.
  if (Text* t = row[next].get()) t->setText(fmt::format(fmt::runtime(format), v));
  ++next;
}

}  // namespace

void LevelRecordDisplay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("rowB", rowB);
  f("rowA", rowA);
}

void LevelRecordDisplay::Start() {
  const std::vector<LevelExtraEntry>* entries = CurrentEntries();
  if (!entries) return;
  // Each row counts on its own, so kinds may be mixed: 0, 5, 0 fills rowA[0], rowB[0] and rowA[1].
  size_t a = 0, b = 0;
  for (const LevelExtraEntry& e : *entries) {
    if (e.kind == kRowAKind) Fill(rowA, a, ui_config::kRecordRowAFormat, e.value);
    if (e.kind == kRowBKind) Fill(rowB, b, ui_config::kRecordRowBFormat, e.value);
  }
}

void DistanceRecordDisplay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("labels", labels);
  f("distanceLabel", distanceLabel);
}

void DistanceRecordDisplay::Awake() { runner = Object::FindObjectOfType<TrackRunner>(); }

void DistanceRecordDisplay::Start() {
  const std::vector<LevelExtraEntry>* entries = CurrentEntries();
  if (!entries) return;
  size_t next = 0;
  for (const LevelExtraEntry& e : *entries)
    if (e.kind == kDistanceKind) Fill(labels, next, ui_config::kRecordRowAFormat, e.value);
}

void DistanceRecordDisplay::ShowDistance() {
  if (distanceLabel && runner)
    distanceLabel->setText(fmt::format(fmt::runtime(ui_config::kRecordRowAFormat), runner->TotalDistance));
  // The state plays even when the label or the runner is absent.
  if (animator) animator->Play(ui_config::kDistanceRecordState);
}

}  // namespace trackway
