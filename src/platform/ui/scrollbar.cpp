/*
 * Keeps the value in 0..1 and on a step, whichever way it is set; only setValue raises the change
 * event.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

float Scrollbar::Normalised(float v) const {
  float out = v >= 0.0f ? Mathf::Clamp01(v) : 0.0f;  // NaN reads as 0
  if (numberOfSteps_ > 1) {
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    // With 5 steps there are 4 intervals: 0.3 becomes 1.2, rounds to 1 and gives 0.25.
    out = std::round(out * steps) / steps;
  }
  return out;
}

void Scrollbar::setValue(float v) {
  const float next = Normalised(v);
  // Compared after snapping, so a move within the same step raises nothing.
  if (next == value_) return;
  value_ = next;
  onValueChanged_.Invoke(value_);
}

void Scrollbar::setSize(float s) { size_ = s >= 0.0f ? Mathf::Clamp01(s) : 0.0f; }

void Scrollbar::setNumberOfSteps(int n) {
  numberOfSteps_ = std::clamp(n, 0, 11);
  SetValueWithoutNotify(value_);
}

void Scrollbar::Reflect(Fields& f) {
  Super::Reflect(f);
  f("value", value_);
  f("size", size_);
  f("numberOfSteps", numberOfSteps_);
  f("onValueChanged", onValueChanged_.persistentCalls);
  if (f.reading()) {
    // The fields were read raw; the setters bring them into range, and the second also snaps the
    // value, without an event.
    setSize(size_);
    setNumberOfSteps(numberOfSteps_);
  }
}

}  // namespace trackway
