/*
 * Carries out requests from the progress records on whatever screens are loaded. Each call looks
 * its target up afresh and keeps no pointer to it, so scenes can change between calls. When the
 * target is absent, actions do nothing and queries answer with nullopt, false or an empty list.
 */
#include "ui/progress_screens_link.h"

#include "flow/run/run_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/progress_save.h"
#include "ui/hud/achievement_popup.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/panel_base.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

void ProgressScreensLink::ShowUnlockPopup() {
  if (RunController* run = RunController::Instance())
    if (AchievementPopup* popup = run->UnlockPopup.get()) popup->Show(false);
}

void ProgressScreensLink::Localize(Text& label, const std::string& key) {
  if (LocalizedTextManager* l10n = LocalizedTextManager::Instance()) l10n->SetText(&label, key);
}

void ProgressScreensLink::SetPanelVisible(GameObject& owner, bool visible) {
  if (PanelBase* panel = owner.GetComponent<PanelBase>()) panel->SetVisible(visible);
}

void ProgressScreensLink::ApplyCarouselSelection(GameObject& root) {
  if (SecondaryItemCarousel* carousel = root.GetComponentInChildren<SecondaryItemCarousel>(true))
    carousel->ApplySelection();
}

void ProgressScreensLink::RefreshCarouselButtons(GameObject& root) {
  if (SecondaryItemCarousel* carousel = root.GetComponentInChildren<SecondaryItemCarousel>(true))
    carousel->RefreshButtons();
}

void ProgressScreensLink::RefreshPath() {
  if (LevelPathBuilder* builder = Object::FindObjectOfType<LevelPathBuilder>()) {
    builder->SetupAllNodes();
    builder->UpdateScrollLimit();
  }
}

// Maps each item id to its locked flag. Nullopt means there is no carousel, which differs from an
// empty dictionary for a carousel without entries.
std::optional<JsonDictionary> ProgressScreensLink::CarouselItems() {
  ItemCarousel* carousel = ItemCarousel::Instance();
  if (!carousel) return std::nullopt;
  JsonDictionary items;
  for (const CarouselItem& slot : carousel->entries) items.Add(slot.item.id, slot.item.locked);
  return items;
}

// The result says whether a carousel was found, not whether anything was unlocked.
bool ProgressScreensLink::UnlockCarouselItems(const std::function<bool(const std::string& id)>& unlock) {
  ItemCarousel* carousel = ItemCarousel::Instance();
  if (!carousel) return false;
  for (CarouselItem& slot : carousel->entries) {
    ItemModelApplier::Entry& entry = slot.item;
    // The callback stands first, so it is asked about every entry, including those already
    // unlocked; swapping the two tests would skip those calls.
    if (unlock(entry.id) && entry.locked) {
      entry.locked = false;
      // The saved flag means locked, so false records the item as unlocked.
      ProgressSave::Save<bool>(false,
                               ItemCarousel::FlagKey(entry.id));  // as the carousel saves a bought item
    }
  }
  return true;
}

// Returns a new list, so adding or removing entries in it leaves the map's own list alone. Nullopt
// stands for no menu screen or no current map.
std::optional<ProgressScreens::MapItemList> ProgressScreensLink::CurrentMapItems() {
  MenuScreen* menu = MenuScreen::Instance();
  LevelMapMenu* map = menu ? menu->currentMap.get() : nullptr;
  if (!map) return std::nullopt;
  return MapItemList(map->items.begin(), map->items.end());
}

ProgressScreens::MapItemList ProgressScreensLink::FindMapItems() {
  MapItemList found;
  for (UnlockableMapItem* item : Object::FindObjectsOfType<UnlockableMapItem>()) found.push_back(item);
  return found;
}

bool ProgressScreensLink::HasSecondaryCarousel() {
  return Object::FindObjectOfType<SecondaryItemCarousel>() != nullptr;
}

// Calls UnlockNext once per count; a count of 0 or less unlocks nothing.
void ProgressScreensLink::UnlockSecondaryItems(int count) {
  SecondaryItemCarousel* secondary = Object::FindObjectOfType<SecondaryItemCarousel>();
  if (!secondary) return;
  for (int i = 0; i < count; ++i) secondary->UnlockNext();
}

void ProgressScreensLink::InstallShared() {
  // The static object is created on the first call and lasts until the program ends, so the
  // installed pointer stays valid; later calls install the same object.
  static ProgressScreensLink link;
  ProgressScreens::Install(&link);
}

}  // namespace trackway
