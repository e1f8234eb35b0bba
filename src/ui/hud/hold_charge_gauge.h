#pragma once
// The HUD gauge that fills while both steering controls are held. Evaluate grades the fill (0, 1 or 2) and
// disarms the gauge: it grows again only after the controls were released.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Image;

class HoldChargeGauge : public MonoBehaviour {
  TRACKWAY_COMPONENT(HoldChargeGauge, MonoBehaviour)

 public:
  // Fills below kGradeOne give grade 0, below kGradeTwo grade 1, from kGradeTwo on grade 2.
  static constexpr float kGradeOne = 0.366f;
  static constexpr float kGradeTwo = 0.6f;

  Ref<Image> fillImage;
  int grade = 0;
  bool armed = false;
  float heldTime = 0.0f;

  void Reflect(Fields& f) override;

  // The grade of the current fill (0 while disarmed or empty); disarms the gauge.
  int Evaluate();
  // Armed again with an empty fill.
  void Reset();

  void Update() override;
};

}  // namespace trackway
