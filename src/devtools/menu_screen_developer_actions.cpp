/*
 * Finds the menu screen, takes its current map and hands it to the static operations of
 * LevelMapDeveloperActions, so both sets of buttons share one implementation. The lookup is
 * repeated on each call, so the buttons follow the menu when its current map changes.
 */
#include "devtools/menu_screen_developer_actions.h"

#include "devtools/level_map_developer_actions.h"
#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "ui/map/map_scroller.h"
#include "ui/menu/menu_screen.h"
#include "ui/ui_config.h"

namespace trackway {

void MenuScreenDeveloperActions::Reflect(Fields& f) {
  Super::Reflect(f);
  f("menu", menu);
}

MenuScreen* MenuScreenDeveloperActions::Menu() const {
  if (menu) return menu.get();
  if (MenuScreen* own = GetComponent<MenuScreen>()) return own;
  return MenuScreen::Instance();
}

LevelMapMenu* MenuScreenDeveloperActions::CurrentMap() const {
  MenuScreen* screen = Menu();
  return screen ? screen->currentMap.get() : nullptr;
}

void MenuScreenDeveloperActions::UnlockFirstLockedLevel(int seedBests) {
  if (LevelMapMenu* map = CurrentMap())
    LevelMapDeveloperActions::UnlockFirstLockedLevelOf(*map, seedBests != 0);
}

void MenuScreenDeveloperActions::ResetProgress() {
  LevelMapMenu* map = CurrentMap();
  if (!map) return;
  GameState::SaveDelete(ui_config::kMapChoiceKey);
  LevelMapDeveloperActions::ResetProgressOf(map);
  if (map->scroller) map->scroller->ReturnToStart(MapScroller::kReturnAlongLayer);
  // No null check is needed: the map found above came through a menu screen.
  MenuScreen* screen = Menu();
  if (screen->SecondMapShown()) screen->SwitchMap(true, false);
}

void MenuScreenDeveloperActions::AddDeveloperBonus() {
  // The bonus itself does not use the map; the test only keeps the button idle without one.
  if (CurrentMap()) LevelMapDeveloperActions::AddBonus();
}

void MenuScreenDeveloperActions::ResetMapItems() {
  if (LevelMapMenu* map = CurrentMap()) LevelMapDeveloperActions::ResetMapItemsOf(*map);
}

bool MenuScreenDeveloperActions::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "UnlockFirstLockedLevel") {
    const int* seed = std::any_cast<int>(&arg);
    const bool* seedFlag = std::any_cast<bool>(&arg);
    // An int is passed on as it is, a bool true becomes 1, and any other or empty argument becomes
    // 0. So 2 seeds the bests, while a message without an argument just unlocks.
    UnlockFirstLockedLevel(seed ? *seed : (seedFlag && *seedFlag));
  } else if (name == "ResetProgress") {
    ResetProgress();
  } else if (name == "AddDeveloperBonus") {
    AddDeveloperBonus();
  } else if (name == "ResetMapItems") {
    ResetMapItems();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

}  // namespace trackway
