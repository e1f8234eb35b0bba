#pragma once
// The carousel of the items used on all levels but the objective ones, as the goal panel and the cloud sync
// use it: its entries with their locked flags (saved under each item's id, loaded when it wakes), the unlock
// of the next locked item, and its selection written into the stunt picker.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/carousel_item.h"

namespace trackway {

class SecondaryItemCarousel : public MonoBehaviour {
  TRACKWAY_COMPONENT(SecondaryItemCarousel, MonoBehaviour)

 public:
  std::vector<Ref<CarouselItem>> entries;
  int selectedIndex = 0;

  // The first locked item in list order is unlocked and its flag saved as false; nothing when none is locked.
  void UnlockNext();
  // Writes the selected item into the stunt picker as the item of the non-objective levels.
  void ApplySelection();
  // Shows the buttons for the slot in view: this form has no buttons, so nothing changes.
  void RefreshButtons() {}

  void Awake() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("entries", entries);
  }
};

}  // namespace trackway
