/*
 * Opens or closes a popup for a map item, filling its texts and choosing one icon by the item's
 * kind. The animation and the open flag change at once, while the control below follows through a
 * delayed call. Opening and closing share that call's name, so the latest request replaces a
 * pending one.
 */
#include "ui/map/unlock_info_popup.h"

#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/map_hints.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {
constexpr const char* kControlInvoke = "UnlockInfoPopup.control";
}  // namespace

void UnlockInfoPopup::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("textLabel", textLabel);
  f("titleLabel", titleLabel);
  f("delayedControl", delayedControl);
  f("iconA", iconA);
  f("iconB", iconB);
  f("iconC", iconC);
  f("iconD", iconD);
}

void UnlockInfoPopup::SetControlActive(bool active) {
  if (delayedControl) delayedControl->gameObject()->SetActive(active);
}

void UnlockInfoPopup::Show(bool opening, UnlockableMapItem* item) {
  // Opening reads the item's keys, hint and kind; closing never touches it, so "Close" can pass
  // null.
  if (opening && !item) return;
  if (animator) animator->Play(opening ? ui_config::map::kPopupOpen : ui_config::map::kPopupClosed, -1, 0.0f);
  open = opening;
  // Without this, closing and reopening within 0.3 s would let the earlier call hide the control
  // of the open popup.
  CancelInvoke(kControlInvoke);
  if (!opening) {
    Invoke(
        kControlInvoke, [this] { SetControlActive(false); }, kControlDelay);
    return;
  }
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance()) {
    if (titleLabel) texts->SetText(titleLabel.get(), item->titleKey);
    if (textLabel) texts->SetText(textLabel.get(), item->textKey);
  }
  // A hint whose object has been switched off is skipped.
  if (item->hint && item->hint->gameObject()->activeSelf()) ShowMapHint(item->hint.get());
  // Stays null for a kind without a case, and for an icon that is not set, so the loop below then
  // hides every icon.
  GameObject* shown = nullptr;
  switch (item->kind) {
    case UnlockableMapItem::kSceneryKind: shown = iconB.get(); break;
    case UnlockableMapItem::kLifeKind:
    case UnlockableMapItem::kUpgradeKind: shown = iconC.get(); break;
    case UnlockableMapItem::kBonusKind: shown = iconA.get(); break;
    case UnlockableMapItem::kCarouselKind: shown = iconD.get(); break;
    default: break;
  }
  // One pass shows the chosen icon and also clears the one left from the previous item.
  for (GameObject* icon : {iconA.get(), iconB.get(), iconC.get(), iconD.get()})
    if (icon) icon->SetActive(icon == shown);
  Invoke(
      kControlInvoke, [this] { SetControlActive(true); }, kControlDelay);
}

bool UnlockInfoPopup::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Close")
    Show(false, nullptr);
  else if (name == "HideControl")
    SetControlActive(false);
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
