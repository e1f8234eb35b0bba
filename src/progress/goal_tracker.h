#pragma once
// The collection goals of the level map: each goal has a saved count that grows when the player collects
// things of its kind, and three kinds pay out as lives rewards: kind 1 gives a life per pickup, the kind-2
// count is the minimum number of lives and the kind-3 count the continues per run. The goals' labels sit in
// a panel that the player opens and closes; a toggle is ignored for half a second after the last one.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"

namespace trackway {

class GoalEntry {
 public:
  // The goal kinds of Id.
  enum Kind : int { kCurrent = 0, kLives = 1, kMinimumLives = 2, kContinues = 3 };

  int Id = kCurrent;
  std::string TextKey;
  int InitialCount = 0;
  Ref<Text> Label;
  int Count = 0;

  // The saved count's key of a goal kind.
  static std::string KeyOf(int kind);

  void Reflect(Fields& f) {
    f("Id", Id);
    f("TextKey", TextKey);
    f("InitialCount", InitialCount);
    f("Label", Label);
  }
};

class GoalTracker : public MonoBehaviour {
  TRACKWAY_COMPONENT(GoalTracker, MonoBehaviour)

 public:
  static GoalTracker* Instance() { return instance_.get(); }

  std::vector<GoalEntry> Goals;
  Ref<Animator> PanelAnimator;
  Ref<AudioSource> PanelSound;
  Ref<GameObject> Panel;
  bool IsOpen = false;
  float GuardTimer = 0.0f;
  int CurrentIndex = 0;

  // Counts one collection of the kind: a life for kind 1, else the count + 1, saved, with its reward.
  void Increment(int kind);
  // Every count back to its initial count, saved; the rewards stay until they are next applied.
  void ResetCounts();
  // The count of the current goal; 0 when the index lies outside the goals.
  int GetCurrentGoalCount() const;
  // The count of the first goal of the kind; std::out_of_range when there is none.
  int GetCount(int kind) const;
  void TogglePanel();
  void RefreshLabels();
  void ApplyReward(GoalEntry& entry);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Scene events: "TogglePanel".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Goals", Goals);
    f("PanelAnimator", PanelAnimator);
    f("PanelSound", PanelSound);
    f("Panel", Panel);
    f("CurrentIndex", CurrentIndex);
  }

 private:
  // The label's localised text with the count.
  static void WriteLabel(GoalEntry& entry);
  static void WriteLives(GoalEntry& entry);
  inline static Ref<GoalTracker> instance_;
};

}  // namespace trackway
