/*
 * Reads the entries' locked flags from the save when the carousel wakes, and writes single flags
 * back under the same keys.
 */
#include "ui/item_carousel.h"

#include "flow/flow_config.h"
#include "flow/game_state.h"
#include "ui/ui_config.h"

namespace trackway {

std::string ItemCarousel::ItemKey(const std::string& id) {
  return flow_config::SaveKey(ui_config::kCarouselItemKeyPrefix, id);
}

void ItemCarousel::SaveItemFlag(const CarouselItem& item) {
  GameState::Save<bool>(item.locked, ItemKey(item.id));
}

void ItemCarousel::Awake() {
  for (const Ref<CarouselItem>& entry : entries) {
    if (!entry) continue;
    const std::string key = ItemKey(entry->id);
    // The save is loaded only if the key exists, and a free entry ignores whatever was stored.
    entry->locked = !entry->free && (!GameState::SaveExists(key) || GameState::Load<bool>(key));
  }
  instance_ = this;
}

}  // namespace trackway
