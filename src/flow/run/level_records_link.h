#pragma once
// The level catalogue's answer to the records: the progress records of its levels and objective levels.
#include "progress/level_records.h"

namespace trackway {

class LevelRecordsLink : public LevelRecords {
 public:
  bool ForEach(const std::function<void(const std::string&, const RecordPtr&)>& visit) override;
  bool Merge(const std::function<bool(const std::string&, const RecordPtr&)>& merge) override;

  // Installs the one answer the game uses.
  static void InstallShared();
};

}  // namespace trackway
