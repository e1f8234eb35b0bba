#pragma once
// The results tally of distance levels: the run's distance against four distance thresholds (three medals of
// 200, 400 and 800 coins), the bars scaled against the larger of the previous best and the last threshold,
// the distance text in the record colour when the bar is full, and the coin roll. It steps on the fixed step.
#include <array>

#include "platform/math/color.h"
#include "ui/results/medal_tally_base.h"

namespace trackway {

class TextMesh;

class MedalTallyFixedStep : public MedalTallyBase {
  TRACKWAY_COMPONENT(MedalTallyFixedStep, MedalTallyBase)

 public:
  static constexpr std::array<int, kThresholds> kDistances{400, 1500, 3000, 5000};
  static constexpr std::array<int, kMedals> kAwards{200, 400, 800};
  // The first threshold on the short distance level.
  static constexpr int kShortFirstDistance = 1000;
  static constexpr float kBarLimit = 1.9f;
  static constexpr float kBarScale = 1.92f;
  static constexpr float kFirstPause = -0.75f;
  // The test path of a level scene started directly: the score added, and the previous best's share of it.
  static constexpr float kTestScore = 4000.0f;
  static constexpr float kTestBestShare = 0.8f;

  // ---- scene data ----
  Ref<TextMesh> distanceText;
  Color recordColour{1.0f, 0.85f, 0.2f, 1.0f};
  // ---- state ----
  int distance = 0;
  int maxDistance = 0;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;

 protected:
  void Prepare() override;
  void CountStep(float step) override;
  void RollStep(float step) override;

 private:
  float Share(int v) const;
};

}  // namespace trackway
