/*
 * Adds buying, arrows and slot controls to the shared carousel. Awake loads the selection and
 * builds the previews, which OnEnable then shows along with the buttons; Start passes the
 * selection to the stunt picker. After that, moving, selecting and resetting in the base class all
 * come back to RefreshButtons, which redraws the controls from currentIndex, selectedIndex and the
 * locked flag.
 */
#include "ui/shop/item_carousel.h"

#include "flow/craft/stunt_picker.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "progress/cloud_progress_sync.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/credit_payment.h"
#include "ui/ui_config.h"

namespace trackway {

std::string ItemCarousel::FlagKey(const std::string& id) {
  return flow_config::SaveKey(ui_config::kCarouselItemKeyPrefix, id);
}

std::string ItemCarousel::SelectionKey() const { return ui_config::kCarouselSelectionKey; }

void ItemCarousel::Awake() {
  // Both indexes start equal, so the carousel opens on the selected item.
  selectedIndex = currentIndex = LoadSelection();
  Build();
  instance_ = this;
}

void ItemCarousel::Start() { ApplySelection(); }

void ItemCarousel::OnEnable() {
  ShowSlots(true);
  RefreshButtons();
}

void ItemCarousel::ApplySelection() {
  StuntPicker* picker = StuntPicker::Instance();
  const CarouselItem* slot = SlotAt(selectedIndex);
  if (picker && slot) picker->SelectedItem = slot->item;
}

void ItemCarousel::UpdateArrows() {
  if (count() < 2) {
    if (previousButton) previousButton->setInteractable(false);
    if (nextButton) nextButton->setInteractable(false);
    currentIndex = 0;
    return;
  }
  auto enableIfNeeded = [](Selectable* button) {
    // Buttons that are already interactable are left alone, so a refresh does not set off their
    // highlight again.
    if (button && !button->interactable()) EnableButton(button);
  };
  if (currentIndex <= 0) {
    currentIndex = 0;
    if (previousButton) previousButton->setInteractable(false);
    enableIfNeeded(nextButton.get());
  } else if (currentIndex < count() - 1) {
    // Strictly between the ends both arrows work: with four slots that is index 1 or 2, while 0
    // and 3 each lose one arrow.
    enableIfNeeded(previousButton.get());
    enableIfNeeded(nextButton.get());
  } else {
    if (nextButton) nextButton->setInteractable(false);
    enableIfNeeded(previousButton.get());
    currentIndex = count() - 1;
  }
}

void ItemCarousel::RefreshButtons() {
  // Runs first because it pulls currentIndex into range: 5 with four slots becomes 3 before the
  // slot is looked up. With no slots the lookup gives null and the other controls stay as they
  // are.
  UpdateArrows();
  const CarouselItem* slot = SlotAt(currentIndex);
  if (!slot) return;
  const bool selected = currentIndex == selectedIndex;
  if (!slot->item.locked) {
    if (priceLabel) priceLabel->Show(false, 0);
    if (selectButton) {
      // The select button and the selected mark exclude each other: an unlocked slot shows one or
      // the other, a locked slot neither.
      selectButton->gameObject()->SetActive(!selected);
      if (!selected)
        if (Animator* animator = selectButton->GetComponent<Animator>())
          animator->Play(ui_config::kCarouselHighlightState, -1, 0.0f);
      selectButton->setInteractable(!selected);
    }
    if (buyGroup) buyGroup->gameObject()->SetActive(false);
    if (selectedMark) selectedMark->SetActive(selected);
  } else {
    if (selectButton) selectButton->gameObject()->SetActive(false);
    if (selectedMark) selectedMark->SetActive(false);
    if (buyGroup) buyGroup->gameObject()->SetActive(true);
    if (priceLabel) priceLabel->Show(true, slot->price);
  }
  if (statPips) statPips->Apply(slot->item);
}

void ItemCarousel::Buy() {
  CarouselItem* slot = SlotAt(currentIndex);
  if (!slot || !slot->item.locked) return;
  // The unlock is passed in as a callback, and a refused purchase returns here with selection and
  // cloud untouched.
  if (!BuyWithCredits(slot->price, slot->item.id, notEnoughCreditsHint.get(), [&] { UnlockSlot(*slot); }))
    return;
  // Must follow the unlock, since Select ignores a locked item. It also refreshes the buttons, and
  // the push comes last so that the new selection is already saved.
  Select();
  if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Push();
}

bool ItemCarousel::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "Buy") return Super::OnMessage(name, arg);
  Buy();
  return true;
}

void ItemCarousel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("statPips", statPips);
  f("priceLabel", priceLabel);
  f("previousButton", previousButton);
  f("nextButton", nextButton);
  f("selectButton", selectButton);
  f("buyGroup", buyGroup);
  f("selectedMark", selectedMark);
  f("notEnoughCreditsHint", notEnoughCreditsHint);
}

}  // namespace trackway
