#include "ui/hud/hold_charge_gauge.h"

#include "flow/run/run_controller.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/ui/image.h"

namespace trackway {

void HoldChargeGauge::Reflect(Fields& f) {
  Super::Reflect(f);
  f("fillImage", fillImage);
}

void HoldChargeGauge::Update() {
  RunController* rc = RunController::Instance();
  const bool both = rc && rc->LeftPressed && rc->RightPressed;
  if (!both) {
    Reset();
    return;
  }
  if (!armed) return;
  heldTime += Time::deltaTime();
  if (fillImage) fillImage->setFillAmount(heldTime);
}

void HoldChargeGauge::Reset() {
  armed = true;
  heldTime = 0.0f;
  if (fillImage) fillImage->setFillAmount(0.0f);
}

int HoldChargeGauge::Evaluate() {
  grade = 0;
  if (!armed || !(heldTime > 0.0f)) return 0;
  // The fill stays as it is until the controls are released; without an image the held time is the fill.
  const float fill = fillImage ? fillImage->fillAmount() : Mathf::Clamp01(heldTime);
  armed = false;
  heldTime = 0.0f;
  grade = fill < kGradeOne ? 0 : (fill < kGradeTwo ? 1 : 2);
  return grade;
}

}  // namespace trackway
