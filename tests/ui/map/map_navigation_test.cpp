/*
 * Drives the level map as a player with a controller would: axes and buttons are set on the
 * simulated input, frames run, and the navigator, the focus and the map are read back. Open puts
 * the map's page on top of the home page, so the navigator starts with a history of two and the
 * level map as its current group. Sideways pushes walk the level nodes, while up and down reach
 * for price tags or, on a distance level, switch that node's extras. The last test skips the input
 * and calls the focus's search directly.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "track/scenery/fixed_step_rotator.h"
#include "ui/map/level_map_fixture.h"
#include "ui/map/price_tag.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/controller_menu_focus.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/plain_panel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The map of the fixture with the controller's focus (one price-tagged bench reachable upward), the
// navigator with its event system, and two sub-panels: the home page and the map's page (a kind-8 group).
constexpr const char* kNavigation = R"(,
  {"id": 60, "name": "Nav", "components": [{"type": "EventSystem"}, {"type": "DeviceSettings"},
    {"type": "MenuNavigator"}]},
  {"id": 61, "name": "Home", "components": [{"type": "PlainPanel", "navGroup": {"kind": 0, "items": [{"ref": 62}]}}]},
  {"id": 62, "name": "Play", "parent": 61, "components": [{"type": "Button"}]},
  {"id": 63, "name": "MapPage", "components": [{"type": "PlainPanel", "navGroup": {"kind": 8,
    "items": [{"ref": 64}, {"ref": 65}], "backButton": {"ref": 64, "type": "Button"}}}]},
  {"id": 64, "name": "MapBack", "parent": 63, "components": [{"type": "Button"}]},
  {"id": 65, "name": "MapToggle", "parent": 63, "components": [{"type": "Button"}]},
  {"id": 70, "name": "Bench", "parent": 5, "position": [4, 0, 30], "components": [{"type": "UnlockableMapItem",
    "price": 10, "kind": 0}]},
  {"id": 71, "name": "BenchTag", "parent": 70, "components": [{"type": "PriceTag"}]})";

// The fragment closes the component before it and leaves its own last brace open for the scene
// text to close. This puts the focus on the same object as the map, where focus() looks for it.
constexpr const char* kFocusField = R"(}, {"type": "ControllerMenuFocus",
  "candidates": [{"mapItem": {"ref": 70}, "above": true}])";

// Two more tagged items for the focus's search: one above, further along the path, and one below, beside the
// first bench.
constexpr const char* kMoreItems = R"(,
  {"id": 72, "name": "Far", "parent": 5, "position": [4, 0, 90], "components": [{"type": "UnlockableMapItem",
    "price": 10, "kind": 0}]},
  {"id": 73, "name": "FarTag", "parent": 72, "components": [{"type": "PriceTag"}]},
  {"id": 74, "name": "Low", "parent": 5, "position": [4, 0, 31], "components": [{"type": "UnlockableMapItem",
    "price": 10, "kind": 0}]},
  {"id": 75, "name": "LowTag", "parent": 74, "components": [{"type": "PriceTag"}]})";

// Refers to items 70, 72 and 74, so it needs a scene that holds both kNavigation and kMoreItems.
constexpr const char* kThreeCandidates = R"(}, {"type": "ControllerMenuFocus",
  "candidates": [{"mapItem": {"ref": 70}, "above": true}, {"mapItem": {"ref": 72}, "above": true},
    {"mapItem": {"ref": 74}, "above": false}])";

class MapNavigationTest : public LevelMapFixture {
 protected:
  // The order matters: the home page is shown first so that it lies beneath the map's page in the
  // history, and leaving the map can then return to it. The controller is connected before either
  // page appears.
  void Open(const std::string& extra = kNavigation, const std::string& focusField = kFocusField) {
    Load(MapScene(extra, focusField), [&] { UnlockFirst(3); });
    DeviceSettings::Instance()->SetControllerConnected(true);
    input().SetJoystickNames({"pad"});
    navigator = MenuNavigator::Instance();
    GameObject::Find("Home")->GetComponent<PanelBase>()->SetVisible(true);
    MenuScreen::Instance()->SetMode(MenuScreen::kLevelMapMode);
    GameObject::Find("MapPage")->GetComponent<PanelBase>()->SetVisible(true);
    RunFrames(1);
    ASSERT_EQ(navigator->CurrentKind(), NavigationGroup::kLevelMap);
    ASSERT_EQ(navigator->history.size(), 2u);
  }
  // The axis is held for two frames yet counts as one step: from m0 a single push ends at m1, not
  // m2. Letting it return to 0 for a frame allows the next push to count anew.
  void Push(const char* axis, float value) {
    input().SetAxis(axis, value);
    RunFrames(2);
    input().SetAxis(axis, 0.0f);
    RunFrames(1);
  }
  // Pressed for one frame and released for the next, so that each call is a separate press.
  void Submit() {
    input().SetButton(ui_config::kMenuSubmitButton, true);
    RunFrames(1);
    input().SetButton(ui_config::kMenuSubmitButton, false);
    RunFrames(1);
  }
  ControllerMenuFocus* focus() { return map()->GetComponent<ControllerMenuFocus>(); }
  PriceTag* TagOf(const std::string& item) {
    return GameObject::Find(item)->GetComponent<UnlockableMapItem>()->PriceTagOf();
  }
  void PressSecondMapButton() {
    input().SetButton(ui_config::kMenuSecondMapButton, true);
    RunFrames(1);
    input().SetButton(ui_config::kMenuSecondMapButton, false);
    RunFrames(1);
  }

  // Null until Open has run.
  MenuNavigator* navigator = nullptr;
};

TEST_F(MapNavigationTest, RightWalksTheLevelsUpReachesAPriceTagAndSubmitBuysIt) {
  Open();
  map()->FocusNode("m0");
  Push(ui_config::kMenuHorizontalAxis, 1.0f);
  EXPECT_EQ(map()->FocusedNode(), node("m1"));
  Push(ui_config::kMenuHorizontalAxis, 1.0f);
  Push(ui_config::kMenuHorizontalAxis, 1.0f);  // m3 is locked and not ready: its hint shows, focus stays
  EXPECT_EQ(map()->FocusedNode(), node("m2"));
  // From m2 at z 38 the bench at z 30 is well within reach. m2 is not a distance level, so up
  // searches for a price tag.
  Push(ui_config::kMenuVerticalAxis, 1.0f);
  ASSERT_TRUE(focus()->IsFocused());
  UnlockableMapItem* bench = GameObject::Find("Bench")->GetComponent<UnlockableMapItem>();
  EXPECT_EQ(focus()->focusedTag.get(), bench->PriceTagOf());
  // The purchase takes the bench's price of 10, leaving 50 - 10 = 40.
  progress()->SetCoins(50);
  Submit();
  EXPECT_TRUE(bench->unlocked);
  EXPECT_EQ(progress()->GetCoins(), 40);
  EXPECT_FALSE(focus()->IsFocused()) << "back on the path after the purchase";
}

TEST_F(MapNavigationTest, LeftAtTheFirstLevelLeavesTheMapForThePageBeneath) {
  Open();
  map()->FocusNode("m0");
  Push(ui_config::kMenuHorizontalAxis, -1.0f);
  EXPECT_EQ(MenuScreen::Instance()->Mode(), MenuScreen::kMainMode);
  // Only the home page is left of the two that Open put there.
  EXPECT_EQ(navigator->history.size(), 1u);
  EXPECT_EQ(navigator->CurrentKind(), NavigationGroup::kPage);
}

TEST_F(MapNavigationTest, TheSecondMapButtonPressesTheGroupsSecondItemAndBlocksBackForASecond) {
  Open();
  int toggles = 0;
  // MapToggle is the second entry in the page's items; the first, MapBack, also serves as the back
  // button.
  auto sub = GameObject::Find("MapToggle")->GetComponent<Button>()->onClick().AddListener([&] { ++toggles; });
  PressSecondMapButton();
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(navigator->backBlocked);
  // The block ends by itself with time, without another press.
  RunSeconds(1.1f);
  EXPECT_FALSE(navigator->backBlocked);
}

TEST_F(MapNavigationTest, OnADistanceLevelUpShowsItsExtraObjectAndTurnsItsBadgeAndDownUndoesIt) {
  Open();
  GameObject* extra = Create("Extra");
  extra->SetActive(false);
  GameObject* badge = Create("Badge");
  GameObject* spin = Create("Spin");
  spin->transform()->SetParent(badge->transform());
  // The rotator sits on a child of the badge, so the navigator has to look below the badge to find
  // it.
  auto* rotator = spin->AddComponent<FixedStepRotator>();
  node("m1")->leaderboardButton = extra;
  node("m1")->rankBadge = badge;
  map()->FocusNode("m1");
  // The bench at z 30 is only 6 further along than m1 at z 24, so distance is not what keeps the
  // focus off it.
  Push(ui_config::kMenuVerticalAxis, 1.0f);
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_EQ(rotator->Step, MenuNavigator::kBadgeTurn);
  EXPECT_FALSE(focus()->IsFocused()) << "the bench above is not searched for";
  Push(ui_config::kMenuVerticalAxis, -1.0f);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_EQ(rotator->Step, Vector3::zero());
  EXPECT_EQ(map()->FocusedNode(), node("m1"));
}

TEST_F(MapNavigationTest, WithoutASecondItemTheSecondMapButtonDoesNothing) {
  Open();
  auto* page = GameObject::Find("MapPage")->GetComponent<PanelBase>();
  page->navGroup.items.pop_back();
  // Showing the page again hands the navigator the shortened list, which the size check below
  // confirms before the button is pressed.
  page->SetVisible(true);
  RunFrames(1);
  ASSERT_EQ(navigator->current.items.size(), 1u);
  int presses = 0;
  // Listens on the one remaining item, to show that the button does not fall back to the first
  // entry when there is no second.
  auto sub = GameObject::Find("MapBack")->GetComponent<Button>()->onClick().AddListener([&] { ++presses; });
  PressSecondMapButton();
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(navigator->backBlocked);
  EXPECT_TRUE(navigator->armed);
}

// Up or down from a point reaches the nearest item on that side, and only nearer than 47.
TEST_F(MapNavigationTest, TheFocusReachesTheNearestItemOnItsSideWithinReach) {
  Open(std::string(kNavigation) + kMoreItems, kThreeCandidates);
  struct Case {
    int direction;
    float z;
    const char* item;  // empty: nothing reached
  };
  // The items lie 4 to the side of the path, which counts in the distance. From z 31 Low is 4.0
  // away and Bench about 4.12, so only the side decides between them. The last two cases bracket
  // the reach of 47.
  const Case cases[] = {
      {ControllerMenuFocus::kUp, 55.0f, "Bench"},  // 25.3 against 35.2
      {ControllerMenuFocus::kUp, 75.0f, "Far"},    // 45.2 against 15.5
      {ControllerMenuFocus::kUp, 31.0f, "Bench"},  // the nearer item lies below
      {ControllerMenuFocus::kDown, 31.0f, "Low"}, {ControllerMenuFocus::kUp, -16.0f, "Bench"},  // 46.2
      {ControllerMenuFocus::kUp, -17.5f, ""},  // 47.7: out of reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.direction << " from z " << c.z);
    // Each case starts with no tag focused or open. Otherwise Bench, found by the case before,
    // could linger into the last one, which expects null.
    focus()->Clear();
    map()->ClosePriceTag();
    const bool found = focus()->FindNearestSelectable(c.direction, Vector3(0, 0, c.z));
    EXPECT_EQ(found, *c.item != '\0');
    EXPECT_EQ(focus()->focusedTag.get(), *c.item ? TagOf(c.item) : nullptr);
  }
}

}  // namespace
}  // namespace trackway::testing
