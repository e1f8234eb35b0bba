#pragma once
// The collection goals: one count per goal and the index of the current goal. It holds what the pickups'
// magnet reads, the count of the current goal; counts are not saved and goals give no rewards.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class GoalTracker : public MonoBehaviour {
  TRACKWAY_COMPONENT(GoalTracker, MonoBehaviour)

 public:
  static GoalTracker* Instance() { return instance_.get(); }

  std::vector<int> GoalCounts;
  int CurrentGoal = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("GoalCounts", GoalCounts);
    f("CurrentGoal", CurrentGoal);
  }

  // The count of the goal at the current index; 0 when the index lies outside the goals.
  int GetCurrentGoalCount() const {
    if (CurrentGoal < 0 || CurrentGoal >= static_cast<int>(GoalCounts.size())) return 0;
    return GoalCounts[static_cast<size_t>(CurrentGoal)];
  }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<GoalTracker> instance_;
};

}  // namespace trackway
