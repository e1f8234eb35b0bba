#pragma once
// The item carousel of the objective levels, as the cloud sync and the shop read it: its entries, each
// item's locked flag loaded when the carousel wakes (a free item is never locked; a never-saved one is), and
// the save of an item's flag under the carousel's key for it.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/carousel_item.h"

namespace trackway {

class ItemCarousel : public MonoBehaviour {
  TRACKWAY_COMPONENT(ItemCarousel, MonoBehaviour)

 public:
  // The carousel that woke last, or null.
  static ItemCarousel* Instance() { return instance_.get(); }

  std::vector<Ref<CarouselItem>> entries;

  // The key of an item's locked flag.
  static std::string ItemKey(const std::string& id);
  // Stores the item's locked flag as it is in memory.
  static void SaveItemFlag(const CarouselItem& item);

  void Awake() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("entries", entries);
  }

 private:
  inline static Ref<ItemCarousel> instance_;
};

}  // namespace trackway
