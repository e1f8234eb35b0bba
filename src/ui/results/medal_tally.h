#pragma once
// The results tally of ordinary (item) levels: the run's items against the level's target, four thresholds
// at fixed percentages of the target (three medals of 100, 200 and 300 coins and a top medal that drives an
// animator), a needle that turns 170 degrees for the full target, and the coin roll. It steps on the frame
// time.
#include <array>

#include "ui/results/medal_tally_base.h"

namespace trackway {

class Animator;
class TextMesh;

class MedalTally : public MedalTallyBase {
  TRACKWAY_COMPONENT(MedalTally, MedalTallyBase)

 public:
  static constexpr std::array<int, kThresholds> kPercents{25, 50, 75, 100};
  static constexpr std::array<int, kMedals> kAwards{100, 200, 300};
  static constexpr float kNeedleRange = 170.0f;
  static constexpr float kFirstPause = -1.0f;
  // The test path of a level scene started directly: its target and items.
  static constexpr int kTestTarget = 50;
  static constexpr int kTestItems = 10;

  // ---- scene data ----
  Ref<TextMesh> scoreText;
  Ref<Transform> needle;
  Ref<Transform> hiddenOnStart;
  Ref<AwardLabel> secondAwardLabel;
  Ref<AwardLabel> thirdAwardLabel;
  Ref<trackway::Animator> topMedalAnimator;
  // ---- state ----
  int itemCount = 0;
  float itemFraction = 0.0f;
  Vector3 needleAngles = Vector3::zero();

  void Reflect(Fields& f) override;
  void Update() override;

 protected:
  void Prepare() override;
  void CountStep(float step) override;
  void RollStep(float step) override;

 private:
  AwardLabel* Label(int i) const;
  void ShowTopMedal(const char* state);
};

}  // namespace trackway
