#pragma once
// One item definition offered by the item carousels: its id (its save key and cloud document key), its
// locked state (set when a carousel wakes; a free item is never locked), and the fields that the run reads,
// the name, the number of life icons it gives and the rider's lean bonuses. Items have no model or price.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CarouselItem : public MonoBehaviour {
  TRACKWAY_COMPONENT(CarouselItem, MonoBehaviour)

 public:
  std::string id;
  bool locked = false;
  bool free = false;
  std::string Name;
  int LifeIcons = 0;
  int LeanBonus = 0;
  int LeanLimitBonus = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("id", id);
    f("free", free);
    f("Name", Name);
    f("LifeIcons", LifeIcons);
    f("LeanBonus", LeanBonus);
    f("LeanLimitBonus", LeanLimitBonus);
  }
};

}  // namespace trackway
