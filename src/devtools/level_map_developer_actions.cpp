/*
 * Runs the developer operations of the level map as static functions that take the map, with thin
 * instance methods that first find it through Map(). Scene messages arrive in OnMessage, go to the
 * instance methods and from there to the static ones, so another component can call the statics
 * without an instance. Most of the state they change lives in singletons, and one that is absent
 * is skipped.
 */
#include "devtools/level_map_developer_actions.h"

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "progress/goal_tracker.h"
#include "progress/player_progress.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/menu_screen.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/item_shop_panel.h"

namespace trackway {

namespace {

// The shop of the menu: the one shown, else the one that holds the carousel that woke last (the shop's
// page is often hidden while the map is on show).
ItemShopPanel* FindShop() {
  if (ItemShopPanel* shown = Object::FindObjectOfType<ItemShopPanel>()) return shown;
  ItemCarousel* carousel = ItemCarousel::Instance();
  // Climbs from the carousel's own transform to the root, so a shop on the carousel's object
  // counts too. Without a carousel the loop does not run.
  for (Transform* t = carousel ? carousel->transform() : nullptr; t; t = t->parent())
    if (ItemShopPanel* shop = t->gameObject()->GetComponent<ItemShopPanel>()) return shop;
  return nullptr;
}

}  // namespace

void LevelMapDeveloperActions::Reflect(Fields& f) {
  Super::Reflect(f);
  f("map", map);
}

LevelMapMenu* LevelMapDeveloperActions::Map() const {
  if (map) return map.get();
  MenuScreen* menu = MenuScreen::Instance();
  return menu ? menu->currentMap.get() : nullptr;
}

void LevelMapDeveloperActions::ResetProgressOf(LevelMapMenu* menu) {
  GameState::SaveDelete(flow_config::kLastLevelKey);
  if (LevelDatabase* levels = LevelDatabase::Instance()) {
    levels->ResetProgress();
    if (menu && menu->pathBuilder) {
      // Looked up after the reset. A group without a first level leaves the map with a null
      // current level, and only the save is skipped.
      const LevelDatabase::LevelPtr first = levels->FirstLevelOfGroup(menu->pathBuilder->group);
      menu->pathBuilder->currentLevel = first;
      if (first) levels->SaveLevelRecord(first->Name, first->Record);
    }
  }
  if (ItemShopPanel* shop = FindShop()) shop->ResetBalances();
  // Runs last, so a preference that an earlier step writes is wiped too.
  PlayerPrefs::DeleteAll();
}

void LevelMapDeveloperActions::ResetMapItems() {
  if (LevelMapMenu* menu = Map()) ResetMapItemsOf(*menu);
}

void LevelMapDeveloperActions::ResetMapItemsOf(LevelMapMenu& menu) {
  menu.unlockedCount = 0;
  for (const Ref<UnlockableMapItem>& item : menu.items)
    if (item) item->ResetUnlock();
  menu.paidTotal = 0;
  if (PlayerProgress* progress = PlayerProgress::Instance()) {
    progress->SetCoins(kResetCoins);
    progress->Save();
  }
  if (LivesCounter* lives = LivesCounter::Instance()) lives->ResetLives();
  if (GoalTracker* goals = GoalTracker::Instance()) goals->ResetCounts();
  // The recount and the label come last, once the items and the paid total have their reset
  // values; earlier they would work from the old ones.
  menu.RecountItems();
  menu.RefreshPaidLabel();
}

void LevelMapDeveloperActions::AddBonus() {
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) return;
  progress->Add(PlayerProgress::kCoins, kBonusCoins);
  progress->Add(PlayerProgress::kCredits, kBonusCredits);
  progress->Save();
}

void LevelMapDeveloperActions::UnlockFirstLockedLevel(bool seedBests) {
  if (LevelMapMenu* menu = Map()) UnlockFirstLockedLevelOf(*menu, seedBests);
}

void LevelMapDeveloperActions::UnlockFirstLockedLevelOf(LevelMapMenu& menu, bool seedBests) {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!menu.pathBuilder || !levels) return;
  // Seeding comes before the unlock: once the level is open, the same lookup would pass over it.
  if (seedBests) {
    const LevelDatabase::LevelPtr level = levels->FirstLockedLevelOfGroup(menu.pathBuilder->group);
    if (level && level->Record) {
      level->Record->BestCount = kSeedCount;
      level->Record->BestDistance = kSeedDistance;
    }
  }
  menu.UnlockFirstLockedLevel();
}

bool LevelMapDeveloperActions::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "ResetProgress") {
    ResetProgress();
  } else if (name == "ResetMapItems") {
    ResetMapItems();
  } else if (name == "AddDeveloperBonus") {
    AddDeveloperBonus();
  } else if (name == "UnlockFirstLockedLevel") {
    // The pointer form of any_cast gives null instead of throwing when arg is empty or holds
    // another type, so an int 1 here unlocks without seeded bests.
    const bool* seed = std::any_cast<bool>(&arg);
    UnlockFirstLockedLevel(seed && *seed);
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

}  // namespace trackway
