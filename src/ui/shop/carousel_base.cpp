/*
 * Keeps a row of item slots, their 3-D previews and the saved state in step. Build must run first,
 * since it makes the previews that the showing, moving and hiding code drives. Move changes only
 * currentIndex, the slot in view; Select copies it to selectedIndex, saves it and lets the
 * subclass apply it. Whenever a locked flag changes, DressPreview follows so that the material
 * matches it.
 */
#include "ui/shop/carousel_base.h"

#include "flow/run/game_state.h"
#include "platform/core/game_object.h"
#include "ui/map/credit_payment.h"
#include "ui/ui_config.h"

namespace trackway {

GameObject* CarouselAnchor::RootObject() const {
  Transform* parent = previewRoot ? previewRoot->transform()->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

CarouselItem* CarouselBase::SlotAt(int index) {
  return index >= 0 && index < count() ? &entries[static_cast<size_t>(index)] : nullptr;
}

int CarouselBase::LoadSelection() const {
  const std::string key = SelectionKey();
  const int saved = GameState::SaveExists(key) ? GameState::Load<int>(key) : 0;
  // A saved 7 with four slots falls back to 0, so a shortened list cannot yield an index past its
  // end.
  return saved >= 0 && saved < count() ? saved : 0;
}

void CarouselBase::Build() {
  // Read once before the loop, because each copy is placed at this same local position under the
  // carousel.
  if (previewTemplate) templatePosition = previewTemplate->transform()->localPosition();
  for (CarouselItem& slot : entries) {
    if (previewTemplate) {
      GameObject* copy = Object::Instantiate(previewTemplate.get(), transform());
      copy->transform()->setLocalScale(previewTemplate->transform()->localScale());
      copy->transform()->setLocalPosition(templatePosition);
      slot.preview = copy->GetComponent<CarouselAnchor>();
    }
    RefuseNegativePrice(slot.price, slot.item.id);
    const std::string key = ItemKey(slot.item.id);
    // Free items skip the save altogether; for the others only a saved false unlocks.
    slot.item.locked = !slot.item.free && (!GameState::SaveExists(key) || GameState::Load<bool>(key));
    DressPreview(slot);
  }
  // The template serves only as the model for the copies, so it is hidden once the loop has made
  // them.
  if (previewTemplate) previewTemplate->SetActive(false);
}

// Reads the locked flag as it stands, so callers set the flag before calling this.
void CarouselBase::DressPreview(CarouselItem& slot) const {
  CarouselAnchor* preview = slot.preview.get();
  if (!preview) return;
  if (preview->meshFilter) preview->meshFilter->setSharedMesh(slot.item.mesh.get());
  if (preview->skinnedRenderer) {
    preview->skinnedRenderer->setSharedMesh(slot.item.skinnedMesh.get());
    preview->skinnedRenderer->setSharedMaterial(slot.item.locked ? lockedMaterial.get()
                                                                 : slot.item.material.get());
  }
}

void CarouselBase::UnlockSlot(CarouselItem& slot) {
  // Saved first: a slot whose save fails stays locked.
  GameState::Save<bool>(false, ItemKey(slot.item.id));
  slot.item.locked = false;
  DressPreview(slot);
}

void CarouselBase::ShowSlots(bool applyMaterials) {
  for (int i = 0; i < count(); ++i) {
    CarouselItem& slot = entries[static_cast<size_t>(i)];
    CarouselAnchor* preview = slot.preview.get();
    if (!preview) continue;
    if (preview->animator)
      preview->animator->Play(i == currentIndex ? ui_config::kCarouselCentreState
                                                : ui_config::kCarouselAsideState);
    // Each slot out of view gets its own delayed hide, which leaves its aside state time to be
    // seen.
    if (i != currentIndex) StartCoroutine(HideRoutine(i));
    if (applyMaterials && preview->skinnedRenderer)
      preview->skinnedRenderer->setSharedMaterial(slot.item.locked ? lockedMaterial.get()
                                                                   : slot.item.material.get());
  }
}

Coroutine CarouselBase::HideRoutine(int index) {
  co_await WaitForSeconds{ui_config::kCarouselHideSeconds};
  // A slot moved back into view meanwhile stays shown.
  if (index == currentIndex) co_return;
  // The slot is looked up by index after the wait, and a missing slot, preview or root just ends
  // the routine.
  CarouselItem* slot = SlotAt(index);
  GameObject* root = slot && slot->preview ? slot->preview->RootObject() : nullptr;
  if (root) root->SetActive(false);
}

void CarouselBase::Move(bool forward) {
  const int next = currentIndex + (forward ? 1 : -1);
  // There is no wrap-around: with four slots and slot 3 in view, forward gives 4, SlotAt returns
  // null and nothing changes.
  if (count() < 2 || !SlotAt(currentIndex) || !SlotAt(next)) return;
  if (swipeSound) swipeSound->Play();
  if (CarouselAnchor* leaving = entries[static_cast<size_t>(currentIndex)].preview.get()) {
    // The routine compares its index with currentIndex only after the wait. By then the index has
    // moved on, so the leaving slot is hidden unless the player has come back to it.
    StartCoroutine(HideRoutine(currentIndex));
    if (leaving->animator)
      leaving->animator->Play(forward ? ui_config::kCarouselOutForwardState
                                      : ui_config::kCarouselOutBackState);
  }
  currentIndex = next;
  RefreshButtons();
  if (CarouselAnchor* coming = entries[static_cast<size_t>(currentIndex)].preview.get()) {
    // An earlier hide may have switched this root off, so it is made active before its animation
    // plays.
    if (GameObject* root = coming->RootObject()) root->SetActive(true);
    if (coming->animator)
      coming->animator->Play(forward ? ui_config::kCarouselInForwardState : ui_config::kCarouselInBackState);
  }
}

void CarouselBase::Select() {
  CarouselItem* slot = SlotAt(currentIndex);
  if (!slot || slot->item.locked) return;
  selectedIndex = currentIndex;
  GameState::Save<int>(selectedIndex, SelectionKey());
  ApplySelection();
  RefreshButtons();
}

void CarouselBase::ResetAll() {
  selectedIndex = currentIndex = 0;
  GameState::Save<int>(0, SelectionKey());
  for (CarouselItem& slot : entries) {
    GameState::Save<bool>(true, ItemKey(slot.item.id));
    // The saved flag is true even for a free item, but the flag in memory is not; Build ignores
    // the save for free items, so both agree after a reload.
    slot.item.locked = !slot.item.free;
    DressPreview(slot);
  }
  RefreshButtons();
}

void CarouselBase::EnableButton(Selectable* button) {
  if (!button) return;
  button->setInteractable(true);
  if (Animator* animator = button->GetComponent<Animator>()) {
    // Clears a reset trigger still pending, so that it cannot compete with the highlight set next.
    animator->ResetTrigger(ui_config::kButtonResetTrigger);
    animator->SetTrigger(ui_config::kButtonHighlightTrigger);
  }
}

bool CarouselBase::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Move") {
    // A missing or non-bool argument counts as false, so it moves backwards.
    const bool* forward = std::any_cast<bool>(&arg);
    Move(forward && *forward);
  } else if (name == "Select") {
    Select();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

void CarouselBase::Reflect(Fields& f) {
  Super::Reflect(f);
  f("entries", entries);
  f("swipeSound", swipeSound);
  f("lockedMaterial", lockedMaterial);
  f("previewTemplate", previewTemplate);
}

}  // namespace trackway
