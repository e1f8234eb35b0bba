/*
 * Drives the menu's developer actions through buttons bound in scene data, so the method names,
 * the integer argument and the forwarding to the current map are tested together. Each test loads
 * the fixture's map with a bench and the extra objects, prepares progress, presses buttons by name
 * and reads the result from the map, the shop, the saves and the preferences. The progress reset
 * reaches furthest: besides the map's own reset it clears the map choice and the shop, and returns
 * the menu to its first map. The last test takes the current map away and expects every button to
 * do nothing.
 */
#include <gtest/gtest.h>

#include "devtools/developer_components.h"
#include "devtools/level_map_developer_actions.h"
#include "devtools/menu_screen_developer_actions.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "ui/map/level_map_fixture.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/menu_screen.h"
#include "ui/shop/item_carousel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The level map of the fixture with a bought map item, the menu's developer buttons bound in scene data
// (the unlock passing 1, so that it seeds the bests), the item shop with its carousel, and a second map.
constexpr const char* kMenuExtra = R"(,
  {"id": 71, "name": "Developer", "components": [{"type": "MenuScreenDeveloperActions",
    "menu": {"ref": 4, "type": "MenuScreen"}}]},
  {"id": 72, "name": "Unlock", "components": [{"type": "Button", "onClick": [{"target": {"ref": 71,
    "type": "MenuScreenDeveloperActions"}, "method": "UnlockFirstLockedLevel", "mode": 3, "intArgument": 1}]}]},
  {"id": 73, "name": "Bonus", "components": [{"type": "Button", "onClick": [{"target": {"ref": 71,
    "type": "MenuScreenDeveloperActions"}, "method": "AddDeveloperBonus"}]}]},
  {"id": 74, "name": "ResetItems", "components": [{"type": "Button", "onClick": [{"target": {"ref": 71,
    "type": "MenuScreenDeveloperActions"}, "method": "ResetMapItems"}]}]},
  {"id": 75, "name": "Reset", "components": [{"type": "Button", "onClick": [{"target": {"ref": 71,
    "type": "MenuScreenDeveloperActions"}, "method": "ResetProgress"}]}]},
  {"id": 80, "name": "ShopPanel", "components": [{"type": "ItemShopPanel"}]},
  {"id": 81, "name": "Carousel", "parent": 80, "components": [{"type": "ItemCarousel",
    "entries": [{"item": {"id": "free", "free": true}}, {"item": {"id": "red"}, "price": 300}]}]},
  {"id": 90, "name": "OtherMap", "components": [{"type": "LevelMapMenu",
    "pickCamera": {"ref": 91, "type": "Camera"}}]},
  {"id": 91, "name": "OtherPick", "parent": 90, "components": [{"type": "Camera"}]},
  {"id": 92, "name": "MapBack", "components": [{"type": "LevelMapDataComponent"}]})";

class MenuScreenDeveloperActionsTest : public LevelMapFixture {
 protected:
  // The bench comes first, since the extra text opens with the comma that follows it.
  static std::string Extra() { return MapItem(60, "Bench", 3, 50, 2) + kMenuExtra; }
  MenuScreenDeveloperActionsTest() {
    AddRegistration([](ComponentRegistry& r) { RegisterDeveloperComponents(r); });
  }
  // A failed ASSERT here leaves this helper and not the test that called it, so the button's name
  // goes into the message to show which press failed.
  void Press(const std::string& button) {
    ASSERT_TRUE(GameObject::Find(button)->GetComponent<Button>()->Press()) << button;
  }
  MenuScreen* menu() { return MenuScreen::Instance(); }  // hidden, so not found by name
  UnlockableMapItem* bench() { return GameObject::Find("Bench")->GetComponent<UnlockableMapItem>(); }
  ItemCarousel* carousel() { return ItemCarousel::Instance(); }
  LevelMapMenu* otherMap() { return GameObject::Find("OtherMap")->GetComponent<LevelMapMenu>(); }
};

TEST_F(MenuScreenDeveloperActionsTest, TheButtonsForwardTheUnlockTheBonusAndTheItemResetToTheCurrentMap) {
  // With just m0 unlocked, the unlock button has m1 as its target.
  Load(MapScene(Extra()), [&] { UnlockFirst(1); });
  progress()->SetCoins(80);
  ASSERT_TRUE(bench()->Unlock(true, true));
  Press("Unlock");
  EXPECT_TRUE(record("m1").Unlocked);
  EXPECT_EQ(record("m1").BestDistance, LevelMapDeveloperActions::kSeedDistance) << "the button passes 1";
  EXPECT_EQ(builder()->currentLevel->Name, "m1");
  Press("Bonus");
  EXPECT_EQ(progress()->GetCredits(), LevelMapDeveloperActions::kBonusCredits);
  Press("ResetItems");
  EXPECT_FALSE(bench()->unlocked);
  EXPECT_EQ(progress()->GetCoins(), LevelMapDeveloperActions::kResetCoins);
}

TEST_F(MenuScreenDeveloperActionsTest, TheProgressResetForgetsTheMapChoiceEmptiesTheShopAndScrollsBack) {
  Load(MapScene(Extra()), [&] { UnlockFirst(3); });
  // Saves m2 as unlocked, so the reset has a stored record to clear as well as a live one.
  levels()->SaveLevelRecord("m2", levels()->FindLevel("m2")->Record);
  GameState::Save<int>(MenuScreen::kFirstMap, ui_config::kMapChoiceKey);
  GameState::Save<std::string>("m2", flow_config::kLastLevelKey);
  PlayerPrefs::SetInt(ui_config::map::kCheapItemHintKey, 1);
  // Credits and spares start above zero, so the zeros checked after the press are the reset's
  // work.
  progress()->SetCredits(700);
  progress()->SetSpareCountD(4);
  carousel()->currentIndex = 1;
  // Unlocks the entry directly, without a purchase, and then selects it: the reset has to lock it
  // and also move the selection back to 0.
  carousel()->entries[1].item.locked = false;
  carousel()->Select();
  // The shop's page is hidden while the main menu is on show: the reset still finds its shop.
  GameObject::Find("ShopPanel")->SetActive(false);
  // The map scrolled away from its start, so its back control is on.
  rig()->backControl = GameObject::Find("MapBack")->GetComponent<Behaviour>();
  rig()->MoveTo(Vector3(0, 0, 120), 1.0f);
  RunSeconds(1.5f);
  // The move must have ended before the press. Otherwise the later AutoMoving check could pass on
  // this move and not on the scroll back.
  ASSERT_FALSE(rig()->AutoMoving());
  // Away from the start, or there would be nothing to scroll back.
  ASSERT_GT(rig()->Position(), 0.5f);

  Press("Reset");
  EXPECT_FALSE(GameState::SaveExists(ui_config::kMapChoiceKey));
  EXPECT_FALSE(GameState::SaveExists(flow_config::kLastLevelKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(ui_config::map::kCheapItemHintKey));
  EXPECT_FALSE(record("m2").Unlocked);
  EXPECT_EQ(builder()->currentLevel->Name, "m0");
  EXPECT_EQ(progress()->GetCredits(), 0);
  EXPECT_EQ(progress()->GetSpareCountD(), 0);
  EXPECT_TRUE(carousel()->entries[1].item.locked);
  EXPECT_EQ(carousel()->selectedIndex, 0);
  EXPECT_TRUE(rig()->AutoMoving()) << "the map scrolls back to its start";
  EXPECT_NEAR(rig()->Target().z, 0.0f, 1e-3f);
  EXPECT_EQ(menu()->currentMap.get(), map()) << "the first map was on show";
}

TEST_F(MenuScreenDeveloperActionsTest, TheProgressResetReturnsFromTheSecondMapToTheFirst) {
  LevelMapMenu* first = nullptr;
  LevelMapMenu* second = nullptr;
  // Makes the fixture's map the second one and OtherMap the first. The pointers are kept because a
  // hidden object is not found by name, and switching maps hides one of the two.
  Load(MapScene(Extra()), [&] {
    first = otherMap();
    second = map();
    menu()->firstMap = first;
    menu()->secondMap = second;
    GameState::Save<int>(MenuScreen::kSecondMap, ui_config::kMapChoiceKey);
  });
  // Showing the menu is what makes it read the saved choice, so the save above has to come first.
  menu()->gameObject()->SetActive(true);  // the main menu on show, with the saved second map
  RunFrames(1);
  ASSERT_EQ(menu()->currentMap.get(), second);
  Press("Reset");
  // One frame is enough for the switch; a switch that played an animation would still be under way
  // here.
  RunFrames(1);
  EXPECT_EQ(menu()->currentMap.get(), first) << "switched without animation";
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_FALSE(GameState::SaveExists(ui_config::kMapChoiceKey));
}

TEST_F(MenuScreenDeveloperActionsTest, WithoutACurrentMapNoButtonDoesAnything) {
  Load(MapScene(Extra()), [&] { UnlockFirst(1); });
  progress()->SetCoins(80);
  ASSERT_TRUE(bench()->Unlock(true, true));
  // Gives each button something it would change: m1 to unlock, coins and credits for the bonus, a
  // bought bench, and two saved keys for the reset.
  GameState::Save<int>(MenuScreen::kSecondMap, ui_config::kMapChoiceKey);
  GameState::Save<std::string>("m0", flow_config::kLastLevelKey);
  progress()->SetCredits(700);
  menu()->currentMap = nullptr;
  // Press still has to return true: the buttons work and their handlers run, but the handlers find
  // no map and return without touching progress or saves.
  for (const char* button : {"Unlock", "Bonus", "ResetItems", "Reset"}) Press(button);
  EXPECT_FALSE(record("m1").Unlocked);
  EXPECT_TRUE(bench()->unlocked);
  EXPECT_EQ(progress()->GetCoins(), 80);
  EXPECT_EQ(progress()->GetCredits(), 700);
  EXPECT_TRUE(GameState::SaveExists(ui_config::kMapChoiceKey));
  EXPECT_TRUE(GameState::SaveExists(flow_config::kLastLevelKey));
}

}  // namespace
}  // namespace trackway::testing
