#pragma once
// The persistent level catalogue. So far only its singleton and the current level; the lists, records and
// loading come with their own work.
#include <memory>

#include "flow/level_definition.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LevelDatabase : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelDatabase, MonoBehaviour)

 public:
  static LevelDatabase* Instance() { return instance_.get(); }

  // The current level, or null when none is chosen.
  std::shared_ptr<LevelDefinition> CurrentLevel() const { return current_; }
  void SetCurrentLevel(std::shared_ptr<LevelDefinition> level) { current_ = std::move(level); }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<LevelDatabase> instance_;
  std::shared_ptr<LevelDefinition> current_;
};

}  // namespace trackway
