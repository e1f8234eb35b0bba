#pragma once
// A scrollbar: a value 0..1 (snapped to its steps when it has more than one), the handle's size 0..1, and a
// change event raised only when a new value differs from the old one.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace trackway {

class Scrollbar : public Selectable {
  TRACKWAY_COMPONENT(Scrollbar, Selectable)

 public:
  float value() const { return value_; }
  // Clamps (and snaps) the value; raises onValueChanged when it changed.
  void setValue(float v);
  // Sets the value without raising the event.
  void SetValueWithoutNotify(float v) { value_ = Normalised(v); }
  float size() const { return size_; }
  void setSize(float s);
  int numberOfSteps() const { return numberOfSteps_; }
  void setNumberOfSteps(int n);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void Reflect(Fields& f) override;

 private:
  float Normalised(float v) const;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  UiEvent<float> onValueChanged_;
};

}  // namespace trackway
