#pragma once
// One item definition offered by the item carousels: the fields that the run reads, the name, the number of
// life icons it gives and the rider's lean bonuses. Items have no model, price or unlock state.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CarouselItem : public MonoBehaviour {
  TRACKWAY_COMPONENT(CarouselItem, MonoBehaviour)

 public:
  std::string Name;
  int LifeIcons = 0;
  int LeanBonus = 0;
  int LeanLimitBonus = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Name", Name);
    f("LifeIcons", LifeIcons);
    f("LeanBonus", LeanBonus);
    f("LeanLimitBonus", LeanLimitBonus);
  }
};

}  // namespace trackway
