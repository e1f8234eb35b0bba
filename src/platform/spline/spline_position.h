#pragma once
// A position on a spline as the kit's controllers keep it: a value, a direction of travel and an optional
// upper bound. Without a bound the value is a fraction (0..1); with one it may be a distance (0..bound).
// Changing the value or the bound keeps the value inside its range.
#include "platform/core/fields.h"

namespace trackway {

class SplinePosition {
 public:
  static constexpr float kNoBound = -1.0f;

  SplinePosition() = default;
  SplinePosition(float value, int direction, float bound = kNoBound);

  float value() const { return value_; }
  void setValue(float value);
  // +1 or -1: any value at or below 0 is stored as -1, anything else as +1.
  int direction() const { return direction_; }
  void setDirection(int direction) { direction_ = direction <= 0 ? -1 : 1; }
  // The upper bound of the value; kNoBound (or any negative number) means none.
  float bound() const { return bound_; }
  bool hasBound() const { return bound_ >= 0.0f; }
  void setBound(float bound);
  void clearBound() { setBound(kNoBound); }

  // Scene data: "Value", "Direction", "Bound" (read as they stand and then validated).
  void Reflect(Fields& f);

 private:
  void Validate();

  float value_ = 0.0f;
  int direction_ = 1;
  float bound_ = kNoBound;
};

}  // namespace trackway
