#pragma once
// The selected item on the runner's object: its getter of the item in use. It switches no models or
// materials.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CarouselItem;

class ItemModelApplier : public MonoBehaviour {
  TRACKWAY_COMPONENT(ItemModelApplier, MonoBehaviour)

 public:
  // The item in use: the first carousel's choice, on objective levels the second's (both held by the stunt
  // picker). Null stands for the default item, whose lean bonuses are 0.
  CarouselItem* CurrentItem() const;
};

}  // namespace trackway
