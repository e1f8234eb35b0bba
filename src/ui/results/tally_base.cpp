/*
 * Drives a tally through pause, count and roll: Step runs the pause itself, hands the other two
 * states to the subclass, and does nothing while idle.
 */
#include "ui/results/tally_base.h"

#include <any>
#include <string>

#include "platform/math/mathf.h"

namespace trackway {

bool TallyBase::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "SetFast") {
    const bool* v = std::any_cast<bool>(&arg);
    SetFast(v && *v);
    return true;
  }
  return Super::OnMessage(name, arg);
}

void TallyBase::Start() {
  started_ = true;
  Prepare();
}

// Skipped until Start has run, so the first activation does not prepare the tally twice.
void TallyBase::OnEnable() {
  if (started_) Prepare();
}

void TallyBase::Step(float step) {
  switch (state) {
    case kPause:
      // The pause counts up past zero: a pauseTime set to -2 waits about two seconds.
      pauseTime += step;
      if (pauseTime > 0.0f) {
        state = kCounting;
        pauseTime = 0.0f;
      }
      break;
    case kCounting: CountStep(step); break;
    case kRoll: RollStep(step); break;
    default: break;
  }
}

void TallyBase::Accelerate(float step) {
  if (fast && speed < kFastSpeed)
    speed += step * kFastRise;
  else if (!fast && speed > baseSpeed)
    speed -= step * kSlowFall;
}

float TallyBase::Eased() const { return Mathf::Sin(countTime * kCountRate * 3.1415927f * 0.5f); }

}  // namespace trackway
