/*
 * Keeps two positions apart: currentIndex is the item in view and selectedIndex the chosen one.
 * Awake sets both from the saved selection before building the slots. RefreshButtons compares the
 * two and reads the viewed item's locked flag to set the arrows and the select button, while
 * ApplySelection passes on the chosen item, not the viewed one.
 */
#include "ui/shop/secondary_item_carousel.h"

#include "flow/craft/stunt_picker.h"
#include "platform/ui/text.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

std::string SecondaryItemCarousel::SelectionKey() const { return ui_config::kSecondaryCarouselSelectionKey; }

void SecondaryItemCarousel::Awake() {
  selectedIndex = currentIndex = LoadSelection();
  Build();
}

void SecondaryItemCarousel::OnEnable() {
  ShowSlots(false);
  RefreshButtons();
}

void SecondaryItemCarousel::UnlockNext() {
  for (CarouselItem& slot : entries) {
    // Open items are passed over and the first locked one ends the walk. With open, locked,
    // locked, one call unlocks the second item and the next call the third.
    if (!slot.item.locked) continue;
    UnlockSlot(slot);
    return;
  }
}

void SecondaryItemCarousel::ApplySelection() {
  StuntPicker* picker = StuntPicker::Instance();
  const CarouselItem* slot = SlotAt(selectedIndex);
  // Without a picker, or with no slot at the selected index, the picker's item is left alone.
  if (picker && slot) picker->SelectedSecondItem = slot->item;
}

void SecondaryItemCarousel::RefreshButtons() {
  // With three items, index 0 shows only the next arrow and index 2 only the previous one; a
  // single item shows neither.
  if (previousArrow) previousArrow->gameObject()->SetActive(currentIndex > 0);
  if (nextArrow) nextArrow->gameObject()->SetActive(currentIndex < count() - 1);
  const CarouselItem* slot = SlotAt(currentIndex);
  if (!slot || !selectButton) return;
  Text* label = selectButton->GetComponentInChildren<Text>(true);
  auto setLabel = [label](const char* key) {
    if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && label)
      texts->SetText(label, key);
  };
  const bool selected = currentIndex == selectedIndex;
  // Tested before the selection, so a locked item reads as locked even when it is the selected
  // one.
  if (slot->item.locked) {
    selectButton->setInteractable(false);
    setLabel(ui_config::kCarouselLockedTextKey);
    if (selectEffect) selectEffect->setEnabled(false);
    if (selectMark) selectMark->SetActive(false);
  } else if (!selected) {
    EnableButton(selectButton.get());
    if (selectEffect) selectEffect->setEnabled(true);
    if (selectMark) selectMark->SetActive(true);
    setLabel(ui_config::kCarouselSelectTextKey);
  } else {
    // The item is already chosen, so there is nothing left to press.
    selectButton->setInteractable(false);
    if (selectMark) selectMark->SetActive(false);
    setLabel(ui_config::kCarouselSelectedTextKey);
  }
}

bool SecondaryItemCarousel::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "UnlockNext")
    UnlockNext();
  else if (name == "ApplySelection")
    ApplySelection();
  else if (name == "RefreshButtons")
    RefreshButtons();
  else
    return Super::OnMessage(name, arg);
  return true;
}

void SecondaryItemCarousel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("previousArrow", previousArrow);
  f("nextArrow", nextArrow);
  f("selectButton", selectButton);
  f("selectEffect", selectEffect);
  f("selectMark", selectMark);
}

}  // namespace trackway
