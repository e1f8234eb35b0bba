#pragma once
// What the two medal tallies share: the run's bar against the previous best's, three medals with their
// award labels, the coin odometer and the award paid into the coin balance at start. A medal reached in an
// earlier run shows as won at once and pays nothing; one first reached in this run pays at start and lights
// up, with a short pause, when the count passes it. A run pays its award once, however often its result
// screen is shown.
#include <array>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "ui/results/medal_entry.h"
#include "ui/results/tally_base.h"

namespace trackway {

class AudioSource;
class AwardLabel;
class GameObject;
class Selectable;
class Text;
class Transform;

class MedalTallyBase : public TallyBase {
  TRACKWAY_COMPONENT(MedalTallyBase, TallyBase)

 public:
  static constexpr int kMedals = 3;
  static constexpr int kThresholds = 4;

  // ---- scene data ----
  Ref<Text> levelNameText;
  Ref<Transform> runBar;
  Ref<Transform> bestBar;
  std::vector<MedalEntry> medals;
  std::vector<Ref<Transform>> wheels;
  Ref<Selectable> firstMedalButton;
  Ref<GameObject> firstMedalObject;
  Ref<AudioSource> tickSound;
  Ref<AudioSource> coinSound;
  Ref<AudioSource> finishSound;
  Ref<AwardLabel> firstAwardLabel;
  // ---- state ----
  int previousBest = 0;
  int award = 0;
  std::array<int, kThresholds> thresholds{};
  // Reached in an earlier run; passed during this count.
  std::array<bool, kThresholds> reachedBefore{};
  std::array<bool, kThresholds> passed{};
  Vector3 barScale = Vector3::one();
  std::vector<int> wheelTurns;
  // While set at start the award is not added to the balance (the flag is then cleared).
  bool skipCredit = false;

  void Reflect(Fields& f) override;

  void SetSkipCredit(bool v) {
    if (v) skipCredit = true;
  }
  bool OnMessage(const std::string& name, const std::any& arg) override;

 protected:
  // The medal entry i, or null beyond the list.
  const MedalEntry* Medal(int i) const;
  // The first medal's button and object, interactable and shown or not.
  void ShowFirstMedal(bool on);
  // Pays the award once per run (unless skipCredit) and saves the balance at once; stores the award in the
  // run and sends the run's result. Nothing is paid or sent a second time for the same run.
  void PayOnce(int analyticsValue);
  void SetRunBar(float y);
  // The tick sound's pitch follows the count; it starts when it is not playing.
  void Tick();
  // The odometer's part of the roll step; true once the roll's second has passed.
  bool RollWheels(float step);
  // Sets the machine going after the first pause: the base speed measures the scale against the measured
  // value (a measured value of 0 has nothing to count and ends the count on its first update).
  void BeginCount(int measured, int scale, float firstPause);
  // Marks each threshold (not reached before) that the count has passed, lights its medal with its sound and
  // pauses the count for one update; passed(i) adds what the tally shows for threshold i.
  template <class Passed>
  void PassThresholds(int count, Passed&& passedThreshold) {
    for (int i = 0; i < kThresholds; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (reachedBefore[k] || passed[k] || count < thresholds[k]) continue;
      passed[k] = true;
      if (i < kMedals)
        if (const MedalEntry* medal = Medal(i)) medal->ShowReached(true);
      state = kPause;
      pauseTime = 0.0f;
      passedThreshold(i);
    }
  }
  // The end of the count (it overrides a threshold's pause): the tick stops, the coin sound starts when there
  // is an award, the finish plays and the roll begins.
  void EndCount();
};

}  // namespace trackway
