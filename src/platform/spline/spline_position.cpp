/*
 * Keeps a travel value within its range by sending constructor, setters and loading through
 * Validate. The range ends at the bound if there is one, else at 1.
 */
#include "platform/spline/spline_position.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

SplinePosition::SplinePosition(float value, int direction, float bound) : value_(value), bound_(bound) {
  setDirection(direction);
  Validate();
}

void SplinePosition::setValue(float value) {
  value_ = value;
  Validate();
}

void SplinePosition::setBound(float bound) {
  bound_ = std::isfinite(bound) ? bound : kNoBound;
  Validate();
}

void SplinePosition::Validate() {
  // Comes before the clamp, because a NaN has no order against the limits.
  if (!std::isfinite(value_)) value_ = 0.0f;
  value_ = Mathf::Clamp(value_, 0.0f, hasBound() ? bound_ : 1.0f);
}

void SplinePosition::Reflect(Fields& f) {
  f("Value", value_);
  f("Direction", direction_);
  f("Bound", bound_);
  // Loading writes the raw fields, so the setters run again; setBound also validates the value.
  if (f.reading()) {
    setDirection(direction_);
    setBound(bound_);
  }
}

}  // namespace trackway
