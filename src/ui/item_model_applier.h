#pragma once
// Shows the selected item's model on the runner's object. So far only its getter of the item in use; the
// model and material switching come with the carousels' own work.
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
