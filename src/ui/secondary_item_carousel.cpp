/*
 * Restores the selection and locked flags on waking, then unlocks items or applies the selection
 * on request. Unlocks are saved here, while the selection is only read.
 */
#include "ui/secondary_item_carousel.h"

#include "flow/game_state.h"
#include "flow/stunt_picker.h"
#include "ui/ui_config.h"

namespace trackway {

void SecondaryItemCarousel::Awake() {
  const std::string selectionKey = ui_config::kSecondaryCarouselSelectionKey;
  selectedIndex = GameState::SaveExists(selectionKey) ? GameState::Load<int>(selectionKey) : 0;
  for (const Ref<CarouselItem>& entry : entries) {
    if (!entry) continue;
    // Without a saved flag an item counts as locked, unless it is free.
    entry->locked = !entry->free && (!GameState::SaveExists(entry->id) || GameState::Load<bool>(entry->id));
  }
}

void SecondaryItemCarousel::UnlockNext() {
  for (const Ref<CarouselItem>& entry : entries) {
    if (!entry || !entry->locked) continue;
    entry->locked = false;
    GameState::Save<bool>(false, entry->id);
    return;
  }
}

void SecondaryItemCarousel::ApplySelection() {
  StuntPicker* picker = StuntPicker::Instance();
  // The index is range-checked here, not on loading: a saved 5 with three entries leaves the
  // picker as it was.
  if (!picker || selectedIndex < 0 || selectedIndex >= static_cast<int>(entries.size())) return;
  picker->SelectedSecondItem = entries[static_cast<size_t>(selectedIndex)];
}

}  // namespace trackway
