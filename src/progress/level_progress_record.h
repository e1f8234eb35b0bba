#pragma once
// The saved progress of one level: whether it can be played, its bests and totals, its objective stage and
// five per-level entries. The level catalogue owns one per level and saves it under the level's key; the
// cloud sync exports it into the cloud document and merges received copies back by maximum.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "progress/json_value.h"
#include "storage/save_kit_type.h"
#include "storage/save_kit_type_serializer.h"
#include "storage/storage_config.h"

namespace trackway {

class LevelProgressRecord {
 public:
  bool Unlocked = false;
  // Per-level entries read by one kind of pickup; saved, but neither exported nor merged.
  std::vector<int32_t> Flags;
  float BestCount = 0;
  int32_t BestTarget = 0;
  float TotalDistance = 0;
  int32_t Crashes = 0;
  int32_t Stage = 0;
  int32_t RecordTarget = 0;
  float BestDistance = 0;

  // Eight entries, in this order: unlocked, best count, best target, best distance, total distance, crashes,
  // stage, record target. The flags are not included.
  JsonDictionary ToDictionary() const;
  // Merges a received copy (does not save): an unlocked record stays unlocked, every number keeps the larger
  // of its value and the entry (0 when the entry is absent). An entry that cannot be converted ends the merge
  // at its field with JsonConversionError; the fields merged before it keep their new values.
  void MergeFrom(const JsonDictionary& entries);
};

// The record's body in the save storage's record format, little-endian: unlocked (1 byte), the flags as the
// storage's inline list (byte 0, int32 count, int32 elements), best count (float32), best target, total
// distance (float32), crashes, stage, record target (int32 each) and best distance (float32): 54 bytes with
// five flags.
class LevelProgressRecordSerializer : public SaveKitTypeSerializer {
 public:
  LevelProgressRecordSerializer();
  // A value of another type is refused with SaveKitInvalidCastException naming both types; nothing is
  // written.
  void Write(const std::any& value, SaveKitWriter& writer) const override;
  std::any Read(SaveKitReader& reader) const override;
};

// Records carry the hash of this name in their headers.
TRACKWAY_SAVEKIT_TYPE_NAME(LevelProgressRecord, std::string(storage_config::kLevelProgressRecordTypeName))

}  // namespace trackway
