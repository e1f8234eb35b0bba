/*
 * Carries a level's progress in two forms: a keyed dictionary that can be merged back into a live
 * record, and a fixed sequence of fields for the save storage. The dictionary side finds values by
 * key, so both of its methods must use the same keys. The storage side has no keys or field tags,
 * so Write and Read must make matching calls in the same order. Flags travel only in the storage
 * form.
 */
#include "progress/level_progress_record.h"

#include <fmt/format.h>

#include <limits>

#include "progress/progress_config.h"
#include "progress/progress_merge.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_writer.h"

namespace trackway {

namespace record_key = progress_config::record_key;

// Add throws on a key already present, so the record keys must all differ. Entries keep insertion
// order, which is also the order the JSON writer emits them in.
JsonDictionary LevelProgressRecord::ToDictionary() const {
  JsonDictionary entries;
  entries.Add(std::string(record_key::kUnlocked), Unlocked);
  entries.Add(std::string(record_key::kBestCount), BestCount);
  entries.Add(std::string(record_key::kBestTarget), BestTarget);
  entries.Add(std::string(record_key::kBestDistance), BestDistance);
  entries.Add(std::string(record_key::kTotalDistance), TotalDistance);
  entries.Add(std::string(record_key::kCrashes), Crashes);
  entries.Add(std::string(record_key::kStage), Stage);
  entries.Add(std::string(record_key::kRecordTarget), RecordTarget);
  return entries;
}

void LevelProgressRecord::MergeFrom(const JsonDictionary& entries) {
  ProgressMerge::Flag(Unlocked, entries, record_key::kUnlocked);
  ProgressMerge::MaxFloat(BestCount, entries, record_key::kBestCount);
  ProgressMerge::MaxInt(BestTarget, entries, record_key::kBestTarget);
  ProgressMerge::MaxFloat(BestDistance, entries, record_key::kBestDistance);
  ProgressMerge::MaxFloat(TotalDistance, entries, record_key::kTotalDistance);
  ProgressMerge::MaxInt(Crashes, entries, record_key::kCrashes);
  ProgressMerge::MaxInt(Stage, entries, record_key::kStage);
  ProgressMerge::MaxInt(RecordTarget, entries, record_key::kRecordTarget);
}

LevelProgressRecordSerializer::LevelProgressRecordSerializer()
    : SaveKitTypeSerializer(SaveKitType::Of<LevelProgressRecord>()) {}

void LevelProgressRecordSerializer::Write(const std::any& value, SaveKitWriter& writer) const {
  const LevelProgressRecord* record = &ValueAs<LevelProgressRecord>(value);
  // Checked before the first write, so an oversized list throws with nothing of this record
  // written. The count is stored as a signed 32-bit integer, which ends at 2147483647.
  if (record->Flags.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw SaveKitArgumentException("a level record holds more flags than a record can count");
  writer.WriteBool(record->Unlocked);
  // The storage's inline list body: a reserved 0 byte, the count, then the elements.
  writer.WriteByte(0);
  // Flags of {4, 7} go out as the byte 0, the count 2, then 4 and 7.
  writer.WriteInt(static_cast<int32_t>(record->Flags.size()));
  for (int32_t flag : record->Flags) writer.WriteInt(flag);
  writer.WriteFloat(record->BestCount);
  writer.WriteInt(record->BestTarget);
  writer.WriteFloat(record->TotalDistance);
  writer.WriteInt(record->Crashes);
  writer.WriteInt(record->Stage);
  writer.WriteInt(record->RecordTarget);
  // BestDistance comes last here, unlike its place in the dictionary; moving it without moving its
  // read would shift the fields after it.
  writer.WriteFloat(record->BestDistance);
}

std::any LevelProgressRecordSerializer::Read(SaveKitReader& reader) const {
  LevelProgressRecord record;
  record.Unlocked = reader.ReadBool();
  reader.ReadByte();                                // reserved
  const int32_t count = reader.ReadCheckedCount();  // never more than the bytes left
  // A negative count would become a huge size in this cast, so the reservation relies on the
  // checked read above.
  record.Flags.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) record.Flags.push_back(reader.ReadInt());
  record.BestCount = reader.ReadFloat();
  record.BestTarget = reader.ReadInt();
  record.TotalDistance = reader.ReadFloat();
  record.Crashes = reader.ReadInt();
  record.Stage = reader.ReadInt();
  record.RecordTarget = reader.ReadInt();
  record.BestDistance = reader.ReadFloat();
  // The std::any holds the record by value, as the same type Write asks for.
  return record;
}

}  // namespace trackway
