/*
 * Builds records for a level's extra entries and keeps their best value and done flag in the save.
 * EntriesOf creates them from the level database, each loading itself on construction, and Build
 * stores the result in records.
 */
#include "ui/results/level_list_builder.h"

#include <fmt/format.h>

#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "ui/ui_config.h"

namespace trackway {

// The key is declared before levelName, so it is formatted before the name is moved away;
// reordering those members would break it.
LevelListBuilder::Record::Record(Ref<Object> target_, int kind_, float value_, std::string levelName_)
    : key(fmt::format(fmt::runtime(ui_config::kExtraRecordKeyFormat), levelName_, KindName(kind_), value_)),
      target(std::move(target_)),
      kind(kind_),
      value(value_),
      levelName(std::move(levelName_)) {
  Load();
}

std::string LevelListBuilder::Record::BestKey() const { return key + ui_config::kExtraBestSuffix; }
std::string LevelListBuilder::Record::DoneKey() const { return key + ui_config::kExtraDoneSuffix; }

void LevelListBuilder::Record::Load() {
  if (!GameState::SaveExists(BestKey())) {
    best = kNoBest;
    done = false;
    return;
  }
  best = GameState::Load<float>(BestKey());
  done = GameState::SaveExists(DoneKey()) && GameState::Load<bool>(DoneKey());
}

// Writes both values, so MarkDone on a record without a best saves -1 as well. The best key then
// exists and the next Load accepts the done flag.
void LevelListBuilder::Record::Save() const {
  GameState::Save<bool>(done, DoneKey());
  GameState::Save<float>(best, BestKey());
}

void LevelListBuilder::Record::MarkDone() {
  done = true;
  Save();
}

void LevelListBuilder::Record::Delete() {
  GameState::SaveDelete(DoneKey());
  GameState::SaveDelete(BestKey());
  best = kNoBest;
  done = false;
}

// Kinds outside the name table use their number, so their keys still differ by kind.
std::string LevelListBuilder::KindName(int kind) {
  constexpr int kNamed = static_cast<int>(std::size(ui_config::kExtraKindNames));
  return kind >= 0 && kind < kNamed ? ui_config::kExtraKindNames[kind] : std::to_string(kind);
}

std::vector<LevelListBuilder::Record> LevelListBuilder::EntriesOf(const std::string& levelName) {
  std::vector<Record> out;
  LevelDatabase* levels = LevelDatabase::Instance();
  const std::vector<LevelExtraEntry>* entries = levels ? levels->LevelExtra(levelName) : nullptr;
  if (!entries) return out;
  for (const LevelExtraEntry& e : *entries)
    out.emplace_back(Ref<Object>(e.target.get()), e.kind, e.value, levelName);
  return out;
}

// Works on freshly loaded copies; entries already in records keep their values in memory until
// they are loaded or built again.
void LevelListBuilder::DeleteAll(const std::string& levelName) {
  for (Record& r : EntriesOf(levelName)) r.Delete();
}

// For a level without an entry list, records keeps its previous contents instead of being cleared.
void LevelListBuilder::Build(const std::string& levelName) {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (levels && levels->LevelExtra(levelName)) records = EntriesOf(levelName);
}

}  // namespace trackway
