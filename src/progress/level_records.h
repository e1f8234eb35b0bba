#pragma once
// The level catalogue as the cloud document sees it: the progress record of every level, then of every
// objective level, by level name. The catalogue installs its answer when the flow's component types are
// registered; without one there is no catalogue (as before it loads).
#include <functional>
#include <memory>
#include <string>

namespace trackway {

class LevelProgressRecord;

class LevelRecords {
 public:
  using RecordPtr = std::shared_ptr<LevelProgressRecord>;
  virtual ~LevelRecords() = default;

  // Calls visit with the name and record of every level, then of every objective level, that has one;
  // false without a catalogue.
  virtual bool ForEach(const std::function<void(const std::string&, const RecordPtr&)>& visit) = 0;
  // For every level, then every objective level, with a record, calls merge with its name and record and
  // saves the record when merge answers true. Each list is walked over a copy, so that a save that changes
  // it does not disturb the walk. False without a catalogue.
  virtual bool Merge(const std::function<bool(const std::string&, const RecordPtr&)>& merge) = 0;

  // The installed answer, or null.
  static LevelRecords* Current() { return current_; }
  static void Install(LevelRecords* records) { current_ = records; }

 private:
  inline static LevelRecords* current_ = nullptr;
};

}  // namespace trackway
