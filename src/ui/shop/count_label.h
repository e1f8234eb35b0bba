#pragma once
// Small labels of the shop: a number shown or hidden (a price), and three rows of pips switched on up to an
// item's three stat counts.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"

namespace trackway {

class CountLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(CountLabel, MonoBehaviour)

 public:
  Ref<Text> valueText;

  // Its object active = show; when shown the text is the value through the value format.
  void Show(bool show, int value);

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("valueText", valueText);
  }
};

}  // namespace trackway
