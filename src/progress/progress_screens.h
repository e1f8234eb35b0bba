#pragma once
// What the records ask of the screens: the achievement popup, the localised labels and the panel of the
// goals, and, for the cloud merge, the level map (its path, its items) and the two item carousels. The
// screens install their answer when their component types are registered; without one every screen counts
// as not loaded. The cloud sync calls these at the points its merge order fixes: the path after the level
// records, the carousel and map items with the pending flags, the secondary carousel with the owed items.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "progress/json_value.h"

namespace trackway {

class GameObject;
class SyncedMapItem;
class Text;

class ProgressScreens {
 public:
  using MapItemList = std::vector<Ref<SyncedMapItem>>;

  virtual ~ProgressScreens() = default;

  // ---- achievements and goals ----
  // Shows the run HUD's unlock popup, when a run with one is there.
  virtual void ShowUnlockPopup() = 0;
  // Puts the localised text of the key into the label (nothing without the text manager).
  virtual void Localize(Text& label, const std::string& key) = 0;
  // Shows or hides the panel on the object (nothing without one).
  virtual void SetPanelVisible(GameObject& owner, bool visible) = 0;
  // The secondary carousel below the object (inactive ones included) applies its selection, or refreshes
  // its buttons; nothing without one.
  virtual void ApplyCarouselSelection(GameObject& root) = 0;
  virtual void RefreshCarouselButtons(GameObject& root) = 0;

  // ---- the cloud merge ----
  // The level path builder of the loaded scenes sets up its nodes again and its scroll limit.
  virtual void RefreshPath() = 0;
  // The item carousel's flags (id: locked), or none when it is not loaded.
  virtual std::optional<JsonDictionary> CarouselItems() = 0;
  // With the item carousel loaded, calls unlock with every entry's id in order; an entry it answers true for
  // that is locked is unlocked and saved as a bought item. False when the carousel is not loaded.
  virtual bool UnlockCarouselItems(const std::function<bool(const std::string& id)>& unlock) = 0;
  // The items of the menu screen's current map, or none without one.
  virtual std::optional<MapItemList> CurrentMapItems() = 0;
  // Every map item of the loaded scenes.
  virtual MapItemList FindMapItems() = 0;
  // Whether the secondary carousel is loaded, and its next entries unlocked (count of them).
  virtual bool HasSecondaryCarousel() = 0;
  virtual void UnlockSecondaryItems(int count) = 0;

  // The installed answer, or null.
  static ProgressScreens* Current() { return current_; }
  static void Install(ProgressScreens* screens) { current_ = screens; }

 private:
  inline static ProgressScreens* current_ = nullptr;
};

}  // namespace trackway
