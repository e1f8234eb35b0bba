/*
 * Hands the progress records of the catalogue's levels and objective levels to a callback, and
 * saves each record a merge reports as changed with the save call of its own list.
 */
#include "flow/run/level_records_link.h"

#include <vector>

#include "flow/run/level_database.h"

namespace trackway {

bool LevelRecordsLink::ForEach(const std::function<void(const std::string&, const RecordPtr&)>& visit) {
  LevelDatabase* catalogue = LevelDatabase::Instance();
  if (!catalogue) return false;
  for (const auto* list : {&catalogue->Levels, &catalogue->ObjectiveLevels})
    for (const LevelDatabase::LevelPtr& level : *list)
      if (level && level->Record) visit(level->Name, level->Record);
  return true;
}

bool LevelRecordsLink::Merge(const std::function<bool(const std::string&, const RecordPtr&)>& merge) {
  LevelDatabase* catalogue = LevelDatabase::Instance();
  if (!catalogue) return false;
  // The loop runs over a copy, so a merge or save that changes the catalogue's own list cannot
  // invalidate it.
  for (const LevelDatabase::LevelPtr& level : std::vector(catalogue->Levels))
    if (level && level->Record && merge(level->Name, level->Record))
      catalogue->SaveLevelRecord(level->Name, level->Record);
  for (const LevelDatabase::LevelPtr& level : std::vector(catalogue->ObjectiveLevels))
    if (level && level->Record && merge(level->Name, level->Record))
      catalogue->SaveObjectiveRecord(level->Name, level->Record);
  return true;
}

void LevelRecordsLink::InstallShared() {
  static LevelRecordsLink link;
  // The static outlives this call, so the installed pointer stays valid.
  LevelRecords::Install(&link);
}

}  // namespace trackway
