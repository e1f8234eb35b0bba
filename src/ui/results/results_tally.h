#pragma once
// The results tally of objective levels: credits computed from the objective type and the run's count, plus
// a bonus of (stage + 1) x 1000 when the level was completed (not ended by a wreck), paid into the credit
// balance once per run and counted up on screen. It steps on the fixed step.
#include "platform/core/fields.h"
#include "ui/results/tally_base.h"

namespace trackway {

class AudioSource;
class CraftController;
class GameObject;
class Text;
class Transform;

class ResultsTally : public TallyBase {
  TRACKWAY_COMPONENT(ResultsTally, TallyBase)

 public:
  // The objective types' table: 5 bits each, (count kind, credits kind) with count kind 0 items, 1 distance;
  // credits kind 0 count x count x 5, 1 count x 0.9, 2 count x count x 20.
  enum CreditsRule : int {
    kNoCredits = 0,
    kSquareTimesFive = 1,
    kTimesNineTenths = 2,
    kSquareTimesTwenty = 3,
  };
  static constexpr int kLastObjectiveType = 3;
  static constexpr float kCompletionBonus = 1000.0f;
  static constexpr float kFirstPause = -0.75f;
  static constexpr float kBaseSpeed = 2.0f;
  // The test path of a level scene started directly.
  static constexpr int kTestItems = 20;
  static constexpr float kTestScore = 4000.0f;
  static constexpr float kTestBestShare = 0.8f;

  // ---- scene data ----
  Ref<Text> levelNameText;
  Ref<Transform> hiddenParentSource;
  Ref<Text> countText;
  Ref<Text> targetText;
  Ref<Text> creditsText;
  Ref<Text> bestText;
  Ref<Text> stageText;
  Ref<AudioSource> completeSound;
  Ref<AudioSource> tickSound;
  Ref<AudioSource> coinSound;
  Ref<AudioSource> finishSound;
  Ref<GameObject> completeObject;
  // ---- state ----
  int count = 0;
  int previousBest = 0;
  float credits = 0.0f;
  // The coin sound plays only while it is positive (scene data may set it).
  int coinSoundGate = 0;
  Ref<CraftController> craft;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;

  // The credits of an objective type for a count (0 for a type outside 0..3).
  static float CreditsFor(int objectiveType, int count);

 protected:
  void Prepare() override;
  void CountStep(float step) override;
  void RollStep(float step) override;

 private:
  void SetCredits(int value);
};

}  // namespace trackway
