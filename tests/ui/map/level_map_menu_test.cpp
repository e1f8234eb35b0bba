/*
 * Drives the level map the way a player does, by taps, controller focus and price tags, and checks
 * the selection, the scroller, the coins and what was saved. Each scene is the fixture's JSON text
 * plus a test's own objects, and level records that matter at start are set in the callback of
 * Load, after the objects wake and before they start. Purchases go through the menu in a fixed
 * order: SelectPriceTag picks the item, then BuyWithCoins pays for it. Tests of saved state
 * restart the engine and load the same scene again, so what they find can only come from storage.
 * The last part covers the gate to another scene, which opens on one press and leaves on the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/run/game_state.h"
#include "flow/screens/scene_transition.h"
#include "platform/native/cloud_key_value_store.h"
#include "platform/render/screen.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/event_system.h"
#include "progress/goal_tracker.h"
#include "progress/progress_config.h"
#include "ui/map/level_lock_display.h"
#include "ui/map/level_map_fixture.h"
#include "ui/map/price_tag.h"
#include "ui/map/unlock_info_popup.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

namespace cfg = ui_config::map;

// The message screen the hints show on, and the menu's three hint sources.
constexpr const char* kHints = R"(,
  {"id": 90, "name": "Messages", "components": [{"type": "MessageScreen"}]},
  {"id": 91, "name": "CheapHint", "components": [{"type": "TutorialTrigger", "text": "cheap"}]},
  {"id": 92, "name": "BigHint", "components": [{"type": "TutorialTrigger", "text": "big"}]},
  {"id": 93, "name": "ShortHint", "components": [{"type": "TutorialTrigger", "text": "short"}]},
  {"id": 94, "name": "Popup", "components": [{"type": "UnlockInfoPopup"}]})";
// These references use the ids 91 to 94 of kHints, so a scene given these fields needs those
// objects too. A test's own objects must keep clear of the ids from 90 to 94 when it adds kHints.
constexpr const char* kHintFields = R"(, "cheapItemHint": {"ref": 91, "type": "TutorialTrigger"},
  "bigSpendHint": {"ref": 92, "type": "TutorialTrigger"}, "shortOfCoinsHint": {"ref": 93, "type": "TutorialTrigger"},
  "infoPopup": {"ref": 94, "type": "UnlockInfoPopup"})";

class LevelMapMenuTest : public LevelMapFixture {
 protected:
  // A tap at the screen's centre, through the pick camera placed above the point.
  void TapAbove(float z) {
    // At 400 by 300 the point (200, 150) is the exact centre. The pick camera looks straight down,
    // so the ray through it meets the map at x 0 and the given z.
    Screen::SetResolution(400, 300);
    GameObject::Find("PickCamera")->transform()->setPosition(Vector3(0, 30, z));
    input().SetMousePosition(Vector3(200, 150, 0));
    // Press and release get a frame each, so the menu sees a new press on every call and two calls
    // in a row count as two taps.
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
  UnlockableMapItem* item(const std::string& name) {
    return GameObject::Find(name)->GetComponent<UnlockableMapItem>();
  }
  // Gives the empty string in a scene without a message screen. The text stays after a hint, so an
  // unchanged value also shows that no newer hint replaced it.
  std::string shownMessage() {
    GameObject* screen = GameObject::Find("Messages");
    return screen ? screen->GetComponent<MessageScreen>()->shownText() : "";
  }
  // Reads the tag's own flag, which does not depend on whether its parents are active.
  bool TagShown(const std::string& name) { return item(name)->PriceTagOf()->gameObject()->activeSelf(); }
};

TEST_F(LevelMapMenuTest, OpeningTheMapSelectsTheCurrentLevelAndScrollsToIt) {
  // With m0 to m2 unlocked, the current level is m2, the last unlocked one.
  Load(MapScene(), [&] { UnlockFirst(3); });
  map()->Open(true, true);
  EXPECT_TRUE(map()->pickCamera->enabled());
  ASSERT_TRUE(map()->selectedNode);
  EXPECT_EQ(map()->selectedNode.get(), node("m2"));
  EXPECT_TRUE(node("m2")->selected);
  // The target is the middle of m2's slot. From offset 5, m0 takes 5 to 15, m1 takes 17 to 31
  // after the gap of 2, and m2 takes 33 to 43, which puts its middle at 38.
  EXPECT_EQ(rig()->Target(), Vector3(0, 0, 38));
  // Entering the map mode again keeps the highlight and starts nothing.
  map()->Open(true, true);
  EXPECT_TRUE(node("m2")->selected);
  // Opening selects a node that is already selected, which by a tap would start its level. Opening
  // must not count as that second tap.
  EXPECT_FALSE(levels()->IsLoading());
  map()->Open(false, false);
  EXPECT_FALSE(map()->pickCamera->enabled());
}

TEST_F(LevelMapMenuTest, ATapHighlightsANodeAndASecondTapStartsItsLevel) {
  Load(MapScene(), [&] { UnlockFirst(3); });
  map()->Open(true, false);
  // The middle of m0, whose slot runs from 5 to 15.
  TapAbove(10);
  EXPECT_TRUE(node("m0")->selected);
  EXPECT_EQ(map()->selectedNode.get(), node("m0"));
  // The first tap only highlights, so no level has been chosen in the database yet.
  EXPECT_FALSE(levels()->CurrentLevel());
  // Another node takes the selection.
  TapAbove(38);
  EXPECT_FALSE(node("m0")->selected);
  EXPECT_TRUE(node("m2")->selected);
  // The node is already selected, so this tap starts its level, and both the database and the path
  // builder take it as current.
  TapAbove(38);
  ASSERT_TRUE(levels()->CurrentLevel());
  EXPECT_EQ(levels()->CurrentLevel()->Name, "m2");
  EXPECT_EQ(builder()->currentLevel->Name, "m2");
  // Nothing under the ray: the selection goes.
  TapAbove(150);
  // The last node, m3, ends at 55, so a ray at 150 meets no node.
  EXPECT_FALSE(map()->selectedNode);
  EXPECT_FALSE(node("m2")->selected);
}

// Each obstacle is set up and removed before the next one, so every refused tap has a single
// cause. The last tap, with none left, proves that the same spot does pick m0.
TEST_F(LevelMapMenuTest, APressOverTheUiOrWhileThePopupOrBlockerShowsPicksNothing) {
  const std::string ui = std::string(kHints) + R"(,
    {"id": 80, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 81, "name": "Button", "parent": 80, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"}]},
    {"id": 82, "name": "Events", "components": [{"type": "EventSystem"}]},
    {"id": 83, "name": "Blocker", "active": false})";
  Load(MapScene(ui, std::string(kHintFields) + R"(, "blocker": {"ref": 83})"), [&] { UnlockFirst(3); });
  map()->Open(true, false);
  // The button is made the event system's selected object, which marks the press as belonging to
  // the UI.
  EventSystem::current()->SetSelectedGameObject(GameObject::Find("Button"));
  TapAbove(10);
  EXPECT_FALSE(node("m0")->selected);
  GameObject::Find("Button")->SetActive(false);
  EventSystem::current()->SetSelectedGameObject(nullptr);

  // The flag is set directly, without choosing a tag, so the popup's open state alone must stop
  // the pick.
  map()->infoPopup->open = true;
  TapAbove(10);
  EXPECT_FALSE(node("m0")->selected);
  map()->infoPopup->open = false;

  map()->blocker->SetActive(true);
  TapAbove(10);
  EXPECT_FALSE(node("m0")->selected);
  map()->blocker->SetActive(false);
  TapAbove(10);
  EXPECT_TRUE(node("m0")->selected);
}

TEST_F(LevelMapMenuTest, BuyingDeductsSavesUnlocksCountsAndPushes) {
  TempDir cloud;
  // Points the cloud store at a temporary folder before the scene loads, so the sync component
  // never meets another folder's document.
  CloudKeyValueStore::Instance()->SetFolder(cloud.path());
  const std::string extra =
      std::string(kHints) + MapItem(60, "Bench", 3, 50) + MapItem(70, "Lamp", 6, 20) + R"(,
    {"id": 95, "name": "Cloud", "components": [{"type": "CloudProgressSync"}]})";
  Load(MapScene(extra, kHintFields), [&] { UnlockFirst(1); });
  progress()->SetCoins(60);
  map()->SelectPriceTag(item("Bench")->PriceTagOf());
  EXPECT_TRUE(map()->infoPopup->open);
  ASSERT_TRUE(map()->BuyWithCoins());
  // The price of 50 is taken from 60 coins, which leaves 10, and the same 50 is added to the coins
  // spent and to the menu's paid total.
  EXPECT_EQ(progress()->GetCoins(), 10);
  EXPECT_EQ(progress()->GetCoinsSpent(), 50);
  EXPECT_EQ(map()->paidTotal, 50);
  EXPECT_TRUE(item("Bench")->unlocked);
  // Zero is the saved form of a bought item. Another test below writes that value itself and finds
  // the item unlocked after a restart.
  EXPECT_EQ(GameState::Load<int>(item("Bench")->saveKey), 0);
  EXPECT_EQ(GoalTracker::Instance()->GetCount(0), 1);
  EXPECT_EQ(shownMessage(), "cheap");
  // The key records that the hint has been shown, which is what keeps it from coming back with the
  // next cheap purchase.
  EXPECT_TRUE(PlayerPrefs::HasKey(cfg::kCheapItemHintKey));
  EXPECT_FALSE(map()->selectedTag);
  EXPECT_FALSE(map()->infoPopup->open);
  EXPECT_TRUE(CloudKeyValueStore::Instance()->GetString(std::string(progress_config::cloud::kDocumentKey)));

  // A second cheap purchase shows no hint; short of coins shows the short hint and charges nothing.
  map()->SelectPriceTag(item("Lamp")->PriceTagOf());
  // Lamp costs 20 and only 10 coins are left.
  EXPECT_FALSE(map()->BuyWithCoins());
  EXPECT_EQ(shownMessage(), "short");
  EXPECT_EQ(progress()->GetCoins(), 10);
  progress()->SetCoins(20);
  // The tag is not selected again, so this purchase depends on the refused one having kept the
  // selection.
  ASSERT_TRUE(map()->BuyWithCoins());
  // No hint belongs to this purchase, so the text of the refused one is still there.
  EXPECT_EQ(shownMessage(), "short");
  EXPECT_EQ(progress()->GetCoins(), 0);
  // The balance was saved with the purchase.
  RestartEngine();
  // Nothing is prepared this time. The paid total of 70 is added up again at start from the two
  // saved items, 50 and 20.
  Load(MapScene(extra, kHintFields));
  EXPECT_EQ(progress()->GetCoins(), 0);
  EXPECT_EQ(map()->paidTotal, 70);
  EXPECT_EQ(map()->unlockedCount, 2);
}

// The item's save fails after the balance was saved: the coins are back in memory and on disk, the item
// stays locked with its tag, nothing is pushed and one error line says so; a restart finds the coins.
TEST_F(LevelMapMenuTest, APurchaseWhoseItemCannotBeSavedKeepsTheCoins) {
  TempDir cloud;
  CloudKeyValueStore::Instance()->SetFolder(cloud.path());
  const std::string extra = std::string(kHints) + MapItem(60, "Bench", 3, 50) + R"(,
    {"id": 95, "name": "Cloud", "components": [{"type": "CloudProgressSync"}]})";
  Load(MapScene(extra, kHintFields), [&] { UnlockFirst(1); });
  progress()->SetCoins(60);
  const std::string blocked = dataDir() + "/" + item("Bench")->saveKey;
  // A directory with something in it takes the place of the item's save file, so that write fails
  // while the balance, under a key of its own, can still be written. It is made after loading
  // because the save key comes from the item.
  std::filesystem::create_directories(blocked + "/blocked");
  map()->SelectPriceTag(item("Bench")->PriceTagOf());
  EXPECT_FALSE(map()->BuyWithCoins());
  EXPECT_EQ(progress()->GetCoins(), 60);
  EXPECT_EQ(progress()->GetCoinsSpent(), 0);
  // Read from storage, since the balance in memory could be right while the reduced one stayed on
  // disk.
  EXPECT_EQ(GameState::Load<int>(std::string(progress_config::stat_key::kCoins)), 60);
  EXPECT_FALSE(item("Bench")->unlocked);
  EXPECT_EQ(item("Bench")->price, 50);
  EXPECT_EQ(map()->paidTotal, 0);
  EXPECT_EQ(GoalTracker::Instance()->GetCount(0), 0);
  EXPECT_FALSE(CloudKeyValueStore::Instance()->GetString(std::string(progress_config::cloud::kDocumentKey)));
  EXPECT_EQ(log().Count(LogType::Error), 1);
  RunFrames(2);  // the frame goes on

  // Cleared before the restart, so that the item finds no saved state and starts locked at its
  // full price.
  std::filesystem::remove_all(blocked);
  RestartEngine();
  Load(MapScene(extra, kHintFields));
  EXPECT_EQ(progress()->GetCoins(), 60);
  EXPECT_FALSE(item("Bench")->unlocked);
}

// Charging a price of -50 would turn 10 coins into 60 and lower the coins spent, so the item must
// stay out of reach even when its tag is selected.
TEST_F(LevelMapMenuTest, ANegativePriceIsRefusedAtLoadAndTheItemCannotBeBought) {
  Load(MapScene(std::string(kHints) + MapItem(60, "Bench", 3, -50), kHintFields));
  EXPECT_EQ(log().Count(LogType::Error, "below zero"), 1);
  progress()->SetCoins(10);
  map()->SelectPriceTag(item("Bench")->PriceTagOf());
  EXPECT_FALSE(map()->BuyWithCoins());
  EXPECT_EQ(progress()->GetCoins(), 10);
  EXPECT_EQ(progress()->GetCoinsSpent(), 0);
  EXPECT_FALSE(item("Bench")->unlocked);
  // Counts errors of every kind. The one from loading is still the only one, so the refused
  // purchase logs nothing more.
  EXPECT_EQ(log().Count(LogType::Error), 1);
}

// The two items differ in kind, and only the one of the carousel kind may unlock an entry. The
// scene has no popup and no hints, so this also shows that a purchase works with those menu fields
// unset.
TEST_F(LevelMapMenuTest, ACarouselItemBoughtOnTheMapUnlocksTheFirstLockedSecondaryItem) {
  const std::string extra =
      MapItem(60, "Bench", 3, 10) + MapItem(70, "Stand", 6, 10, UnlockableMapItem::kCarouselKind) + R"(,
    {"id": 80, "name": "Wings", "components": [{"type": "SecondaryItemCarousel", "entries": [
      {"item": {"id": "w0", "free": true}}, {"item": {"id": "w1"}}, {"item": {"id": "w2"}}]}]})";
  Load(MapScene(extra, R"(, "itemCarousel": {"ref": 80, "type": "SecondaryItemCarousel"})"));
  auto* wings = GameObject::Find("Wings")->GetComponent<SecondaryItemCarousel>();
  // Exactly enough for both items at 10 each.
  progress()->SetCoins(20);
  map()->SelectPriceTag(item("Bench")->PriceTagOf());
  ASSERT_TRUE(map()->BuyWithCoins());
  EXPECT_TRUE(wings->entries[1].item.locked) << "an item of another kind unlocks nothing in the carousel";
  map()->SelectPriceTag(item("Stand")->PriceTagOf());
  ASSERT_TRUE(map()->BuyWithCoins());
  EXPECT_FALSE(wings->entries[1].item.locked) << "the free first item is passed over";
  // The value saved under the item's id agrees with its locked flag, so false stands for unlocked.
  EXPECT_FALSE(GameState::Load<bool>("w1"));
  EXPECT_TRUE(wings->entries[2].item.locked);
}

TEST_F(LevelMapMenuTest, AnItemUnlockedWhileItsTagIsOpenIsNotCharged) {
  Load(MapScene(std::string(kHints) + MapItem(60, "Bench", 3, 50), kHintFields));
  progress()->SetCoins(60);
  // The tag is selected while the item is still locked, so BuyWithCoins has to look at the item
  // again when paying and cannot rely on the check made at selection.
  map()->SelectPriceTag(item("Bench")->PriceTagOf());
  item("Bench")->Unlock(false, true);  // as a cloud merge does
  EXPECT_FALSE(map()->BuyWithCoins());
  EXPECT_EQ(progress()->GetCoins(), 60);
  EXPECT_EQ(map()->paidTotal, 0);
}

TEST_F(LevelMapMenuTest, TheBigSpendHintComesWhenThePaidTotalReaches501) {
  Load(MapScene(std::string(kHints) + MapItem(60, "Hundred", 3, 100) + MapItem(70, "Dearer", 6, 101),
                kHintFields));
  // Marks the cheap hint as already shown, so it cannot take the place of the message under test.
  PlayerPrefs::SetInt(cfg::kCheapItemHintKey, 1);
  progress()->SetCoins(1000);
  // Set by hand to come close to the limit. A purchase adds its price to this value: 400 and 100
  // make 500, which is not enough. Summing the bought items instead would lose the 400.
  map()->paidTotal = 400;
  map()->SelectPriceTag(item("Hundred")->PriceTagOf());
  ASSERT_TRUE(map()->BuyWithCoins());
  EXPECT_FALSE(PlayerPrefs::HasKey(cfg::kBigSpendHintKey));  // 500
  // Set back to 400 so that the price of 101 gives exactly 501, one above the total that showed
  // nothing.
  map()->paidTotal = 400;
  map()->SelectPriceTag(item("Dearer")->PriceTagOf());
  ASSERT_TRUE(map()->BuyWithCoins());
  EXPECT_TRUE(PlayerPrefs::HasKey(cfg::kBigSpendHintKey));  // 501
  EXPECT_EQ(shownMessage(), "big");
}

// While nothing is bought, a tag can be hidden although the player could pay: 150 coins cover the
// price of 40, yet only the item priced 5 shows its tag. At 250 coins the dearer one shows as
// well.
TEST_F(LevelMapMenuTest, WithNothingBoughtOnlyTheStarterItemKeepsItsTag) {
  Load(MapScene(MapItem(60, "Starter", 3, 5) + MapItem(70, "Pricey", 6, 40)));
  progress()->SetCoins(150);
  map()->RecountItems();
  EXPECT_TRUE(TagShown("Starter"));
  EXPECT_FALSE(TagShown("Pricey"));
  progress()->SetCoins(250);
  map()->RecountItems();
  EXPECT_TRUE(TagShown("Pricey"));
  EXPECT_FALSE(GameObject::Find("PriceyMarker"));  // markers only above 1000 coins
  EXPECT_FLOAT_EQ(progress()->GetCompletionPercent(), 0.0f);
}

TEST_F(LevelMapMenuTest, TheStartCountsItemsOnlyOnceTheyKnowTheirSavedState) {
  const std::string items = MapItem(60, "Statue", 3, 50) + MapItem(70, "Bench", 6, 10);
  // This first load serves to learn the items' save keys, which the test needs to write their
  // state before the restart.
  Load(MapScene(items));
  // The saved number is what remains to be paid, so 20 left of 50 counts as 30 paid. Bench, saved
  // with 0 left of 10, counts in full.
  GameState::Save<int>(20, UnlockableMapItem::PaidKeyOf(item("Statue")->saveKey));
  GameState::Save<int>(0, item("Bench")->saveKey);
  RestartEngine();
  Load(MapScene(items));
  // The menu starts before its items: it sets them up first, so the partial and the full payment count.
  EXPECT_EQ(map()->paidTotal, 30 + 10);
  EXPECT_EQ(map()->unlockedCount, 1);
  // One of two items is unlocked. The part paid for Statue adds to the paid total but not to the
  // completion.
  EXPECT_FLOAT_EQ(progress()->GetCompletionPercent(), 50.0f);
}

TEST_F(LevelMapMenuTest, OpeningAfterACompleteLevelUnlocksTheNextAndScrollsToIt) {
  Load(MapScene(), [&] {
    UnlockFirst(3);
    // A best of 4 out of 10 is exactly the 0.4 at which a count level is complete, so opening the
    // map unlocks m3.
    record("m2").BestCount = 4;
    record("m2").BestTarget = 10;
  });
  map()->Open(true, false);
  EXPECT_TRUE(record("m3").Unlocked);
  EXPECT_EQ(builder()->currentLevel->Name, "m3");
  // The slot of m3 follows m2's end at 43 after the gap of 2 and runs from 45 to 55, so its middle
  // is 50.
  EXPECT_EQ(rig()->Target(), Vector3(0, 0, 50));
  // Checked before any frame runs, so the rig has its target but is still on its way there.
  EXPECT_TRUE(rig()->AutoMoving());
}

TEST_F(LevelMapMenuTest, ControllerFocusMovesTheSelectionAndTheRig) {
  Load(MapScene(), [&] { UnlockFirst(3); });
  // Focusing two nodes in turn shows that the second takes the highlight from the first, as with
  // taps.
  map()->FocusNode("m0");
  map()->FocusNode("m2");
  EXPECT_FALSE(node("m0")->selected);
  EXPECT_TRUE(node("m2")->selected);
  EXPECT_EQ(map()->FocusedNode(), node("m2"));
  EXPECT_EQ(builder()->currentLevel->Name, "m2");
  EXPECT_EQ(rig()->Target(), Vector3(0, 0, 38));
  map()->FocusNode("nowhere");  // no such node: the selection stays
  EXPECT_EQ(map()->selectedNode.get(), node("m2"));
  // Going back drops the selection, so a node tapped later is highlighted first and not started at
  // once.
  map()->Back();
  EXPECT_FALSE(map()->selectedNode);
}

TEST_F(LevelMapMenuTest, ThePopupShowsTheIconOfTheItemsKindAndItsControlAfterAMoment) {
  const std::string popup = MapItem(60, "Fountain", 3, 40, 1) + R"(,
    {"id": 94, "name": "Popup", "components": [{"type": "UnlockInfoPopup", "delayedControl": {"ref": 95, "type": "LevelMapDataComponent"},
      "iconA": {"ref": 96}, "iconB": {"ref": 97}, "iconC": {"ref": 98}, "iconD": {"ref": 99}}]},
    {"id": 95, "name": "BuyButton", "parent": 94, "active": false, "components": [{"type": "LevelMapDataComponent"}]},
    {"id": 96, "name": "IconA", "parent": 94}, {"id": 97, "name": "IconB", "parent": 94},
    {"id": 98, "name": "IconC", "parent": 94}, {"id": 99, "name": "IconD", "parent": 94})";
  // The popup here is the test's own, with icons and a delayed control, so kHints, which uses the
  // same id 94, is left out.
  Load(MapScene(popup, R"(, "infoPopup": {"ref": 94, "type": "UnlockInfoPopup"})"));
  map()->SelectPriceTag(item("Fountain")->PriceTagOf());
  UnlockInfoPopup* shown = map()->infoPopup.get();
  ASSERT_TRUE(shown->open);
  EXPECT_TRUE(shown->iconC->activeSelf());  // a life item
  EXPECT_FALSE(shown->iconA->activeSelf());
  // Hidden when the popup opens and shown only after a delay shorter than the 0.35 seconds waited
  // next.
  EXPECT_FALSE(shown->delayedControl->gameObject()->activeSelf());
  RunSeconds(0.35f);
  EXPECT_TRUE(shown->delayedControl->gameObject()->activeSelf());
  map()->ClosePriceTag();
  EXPECT_FALSE(shown->open);
  RunSeconds(0.35f);
  // The same wait after closing, so a delayed show left over from the open popup would be caught
  // here.
  EXPECT_FALSE(shown->delayedControl->gameObject()->activeSelf());
}

TEST_F(LevelMapMenuTest, ASelectedTagGrowsAndRisesAndTheViewCameraFollowsItThenBothSettleBack) {
  // Priced 5, so its tag shows while nothing is bought.
  const std::string view = MapItem(60, "Bench", 3, 5) + R"(,
    {"id": 96, "name": "ViewCamera", "position": [0, 10, -30], "components": [{"type": "Camera"}]})";
  Load(MapScene(view, R"(, "viewCamera": {"ref": 96, "type": "Camera"})"));
  PriceTag* tag = item("Bench")->PriceTagOf();
  // The resting values are taken before the selection, since both change while the tag is
  // selected.
  const Vector3 restScale = tag->transform()->localScale();
  const Vector3 restPosition = tag->transform()->localPosition();
  const Vector3 home = map()->cameraHome;
  map()->SelectPriceTag(tag);
  // Long enough for the tag to reach its selected size and height within 0.01.
  RunSeconds(1.0f);
  EXPECT_NEAR(tag->transform()->localScale().x, restScale.x * PriceTag::kSelectedScale, 0.01f);
  EXPECT_NEAR(tag->transform()->localPosition().y, tag->raisedPosition.y, 0.01f);
  EXPECT_NE(map()->viewCamera->transform()->localPosition(), home);
  map()->ClosePriceTag();
  // The way back gets more time. The tag only has to come close to its resting values, but the
  // camera must be exactly at home, so its return has to end on that position and not just
  // approach it.
  RunSeconds(2.1f);
  EXPECT_NEAR(tag->transform()->localScale().x, restScale.x, 0.02f);
  EXPECT_NEAR(tag->transform()->localPosition().y, restPosition.y, 0.02f);
  EXPECT_EQ(map()->viewCamera->transform()->localPosition(), home);
}

// The rule is static and reads only the level and its record, so no scene is loaded. A count level
// needs 0.4 of its target: 4 of 10 is complete, 3.9 of 10 is not. A target of zero or less is
// never complete, whatever the count.
TEST_F(LevelMapMenuTest, TheCompletionRule) {
  struct Case {
    const char* name;
    bool distance;
    float count;
    int target;
    float best;
    bool complete;
  };
  // This level is told apart by its name and is complete at a distance of 1000. Other distance
  // levels have a limit between 1499.85 and 1499.9, just short of 1500.
  const char* special = ui_config::kSpecialDistanceLevel;
  for (const Case c : {Case{"a", false, 4, 10, 0, true}, Case{"a", false, 3.9f, 10, 0, false},
                       Case{"a", false, 4, 0, 0, false}, Case{"a", false, 4, -2, 0, false},
                       Case{special, true, 0, 0, 1000, true}, Case{special, true, 0, 0, 999, false},
                       Case{"d", true, 0, 0, 1499.85f, false}, Case{"d", true, 0, 0, 1499.9f, true}}) {
    LevelDefinition level;
    level.Name = c.name;
    level.DistanceLevel = c.distance;
    // The record is a separate shared object that the level does not create itself, so it must be
    // set before its fields are written.
    level.Record = std::make_shared<LevelProgressRecord>();
    level.Record->BestCount = c.count;
    level.Record->BestTarget = c.target;
    level.Record->BestDistance = c.best;
    EXPECT_EQ(LevelMapMenu::IsLevelComplete(level), c.complete)
        << c.name << " " << c.count << "/" << c.target << " " << c.best;
  }
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

// Needs nothing beyond the map fixture, as the gate and the scene transition come from the test's
// extra objects.
class LevelLockDisplayTest : public LevelMapFixture {};

// The gate's limit is stricter than the menu's completion rule: 4 of 10 completes a level but does
// not show the gate, while 4.1 of 10 does.
TEST_F(LevelLockDisplayTest, TheGateShowsOnceItsLevelIsDoneAndItsSecondPressLeavesForItsScene) {
  const std::string gate = R"(,
    {"id": 60, "name": "Gate", "parent": 5, "components": [{"type": "LevelLockDisplay", "shownA": {"ref": 61},
      "levelName": "m2", "sceneName": "elsewhere"}]},
    {"id": 61, "name": "GateOpen", "parent": 60, "active": false},
    {"id": 62, "name": "Transition", "components": [{"type": "SceneTransition"}]})";
  Load(MapScene(gate), [&] { UnlockFirst(3); });
  auto* lock = Object::FindObjectOfType<LevelLockDisplay>();
  ASSERT_TRUE(lock);
  struct Case {
    float count;
    int target;
    float distance;
    bool shown;
  };
  // A count level past 0.4 of its target, or a distance of 1500; a target of 0 counts as nothing done.
  for (const Case c : {Case{4, 10, 0, false}, Case{4.1f, 10, 0, true}, Case{5, 0, 0, false},
                       Case{0, 0, 1500, true}, Case{0, 0, 1499, false}}) {
    // All three values are written for every row, so nothing of the row before can decide the
    // result. A distance of 1500 is enough even without any count.
    record("m2").BestCount = c.count;
    record("m2").BestTarget = c.target;
    record("m2").BestDistance = c.distance;
    lock->Refresh();
    EXPECT_EQ(lock->shownA->activeSelf(), c.shown) << c.count << "/" << c.target << " " << c.distance;
  }
  // The first press only opens the gate, and no transition begins.
  map()->ToggleLockDisplay(lock);
  EXPECT_TRUE(lock->open);
  EXPECT_FALSE(SceneTransition::Instance()->IsActive);
  // Closing also forgets the first press, so it takes two more to leave.
  map()->CloseLockDisplay();
  EXPECT_FALSE(lock->open);
  map()->ToggleLockDisplay(lock);
  map()->ToggleLockDisplay(lock);
  // The second press closes the gate and hands its scene name to the transition.
  EXPECT_FALSE(lock->open);
  EXPECT_EQ(SceneTransition::Instance()->TargetScene, "elsewhere");
}

}  // namespace
}  // namespace trackway::testing
