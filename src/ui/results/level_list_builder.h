#pragma once
// The records of a level's extra entries: one per entry, keyed by the level's name, the entry's kind name
// and its value, with a saved best value (-1 while none is saved) and a saved done flag.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LevelListBuilder : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelListBuilder, MonoBehaviour)

 public:
  static constexpr float kNoBest = -1.0f;

  class Record {
   public:
    // A record of the entry, loaded at once.
    Record(Ref<Object> target_, int kind_, float value_, std::string levelName_);
    std::string key;
    Ref<Object> target;
    int kind = 0;
    float value = 0.0f;
    std::string levelName;
    float best = kNoBest;
    bool done = false;

    // Without a saved best: best -1 and not done (a done flag alone does not count).
    void Load();
    void Save() const;
    void Delete();
    void MarkDone();
    std::string BestKey() const;
    std::string DoneKey() const;
  };

  static LevelListBuilder* Instance() { return instance_.get(); }
  static void SetInstance(LevelListBuilder* builder) { instance_ = builder; }

  std::vector<Record> records;

  // The text of a kind: its name, or its number for a kind without one.
  static std::string KindName(int kind);
  // One loaded record per extra entry of the level, in list order (none for a level without entries).
  static std::vector<Record> EntriesOf(const std::string& levelName);
  static void DeleteAll(const std::string& levelName);
  // records = the level's records, when the level has an entry list.
  void Build(const std::string& levelName);

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<LevelListBuilder> instance_;
};

}  // namespace trackway
