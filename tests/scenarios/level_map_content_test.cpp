#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "flow/run/level_database.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "progress/player_progress.h"
#include "support/game_fixture.h"
#include "ui/map/coin_payment_display.h"
#include "ui/map/level_lock_display.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/map_scroller.h"
#include "ui/map/price_tag.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlockable_map_item.h"

namespace trackway::testing {
namespace {

// The shipped level maps of the demo catalogue's two groups, with the statistics the game's start scenes
// hold.
class LevelMapContentTest : public GameFixture {
 protected:
  LevelMapMenu* Open(const std::string& scene) {
    LoadScene(scene);
    Create("Progress")->AddComponent<PlayerProgress>();
    RunFrames(2);
    LevelMapMenu* map = Object::FindObjectOfType<LevelMapMenu>();
    EXPECT_TRUE(map);
    return map;
  }
  UnlockableMapItem* item(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<UnlockableMapItem>() : nullptr;
  }
};

TEST_F(LevelMapContentTest, EachGroupsMapLaysOutItsLevelsAndItsItems) {
  for (const auto& [scene, group] : {std::pair{"map_group0", 0}, std::pair{"map_group1", 1}}) {
    LevelMapMenu* map = Open(scene);
    ASSERT_TRUE(map && map->pathBuilder) << scene;
    const size_t levels = LevelDatabase::Instance()->LevelsOfGroup(group).size();
    EXPECT_EQ(map->pathBuilder->Nodes().size(), levels) << scene;
    EXPECT_GE(map->items.size(), 4u) << scene;
    std::set<int> kinds;
    for (const auto& entry : map->items) {
      ASSERT_TRUE(entry) << scene;
      EXPECT_TRUE(entry->PriceTagOf()) << scene << " " << entry->name();
      EXPECT_FALSE(entry->saveKey.empty());
      kinds.insert(entry->kind);
    }
    EXPECT_GE(kinds.size(), 3u) << scene;
    EXPECT_TRUE(Object::FindObjectOfType<LevelLockDisplay>()) << scene;
    EXPECT_TRUE(Object::FindObjectOfType<TimedPickup>()) << scene;
  }
}

TEST_F(LevelMapContentTest, TheFirstMapOpensOnItsFirstLevelAndSellsItsStarterItem) {
  LevelMapMenu* map = Open("map_group0");
  ASSERT_TRUE(map && map->scroller);
  for (const char* name : {"Bench", "Workshop", "Fountain"}) {
    ASSERT_TRUE(item(name) && item(name)->PriceTagOf()) << name;
  }
  map->Open(true, true);
  ASSERT_TRUE(map->selectedNode && map->selectedNode->level);
  EXPECT_EQ(map->selectedNode->level->Name, "demo");
  // The distance level at the end of the group holds the scroll back until it is done.
  EXPECT_LT(map->scroller->scrollLimit, MapScroller::kDefaultScrollLimit);
  // A first start's coins buy the item priced 5, the only one whose tag shows.
  ASSERT_EQ(PlayerProgress::Instance()->GetCoins(), 5);
  EXPECT_TRUE(item("Bench")->PriceTagOf()->gameObject()->activeSelf());
  EXPECT_FALSE(item("Workshop")->PriceTagOf()->gameObject()->activeSelf());
  map->SelectPriceTag(item("Bench")->PriceTagOf());
  ASSERT_TRUE(map->BuyWithCoins());
  EXPECT_TRUE(item("Bench")->unlocked);
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), 0);
  EXPECT_EQ(map->paidLabel->text(), "Paid 5");
  // The fountain's pickup starts once it is bought.
  PlayerProgress::Instance()->SetCoins(40);
  map->SelectPriceTag(item("Fountain")->PriceTagOf());
  ASSERT_TRUE(map->BuyWithCoins());
  EXPECT_TRUE(Object::FindObjectOfType<TimedPickup>()->active);
}

// On the shipped map, a purchase whose item cannot be saved keeps the coins over a restart and leaves the
// item for sale.
TEST_F(LevelMapContentTest, APurchaseThatCannotBeSavedKeepsTheCoinsOverARestart) {
  LevelMapMenu* map = Open("map_group0");
  ASSERT_TRUE(map && item("Bench"));
  PlayerProgress::Instance()->SetCoins(60);
  PlayerProgress::Instance()->Save();
  const std::string blocked = dataDir() + "/" + item("Bench")->saveKey;
  std::filesystem::create_directories(blocked + "/blocked");
  map->SelectPriceTag(item("Bench")->PriceTagOf());
  EXPECT_FALSE(map->BuyWithCoins());
  EXPECT_EQ(log().Count(LogType::Error), 1);
  RunFrames(2);
  std::filesystem::remove_all(blocked);
  RestartEngine();
  map = Open("map_group0");
  ASSERT_TRUE(map);
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), 60);
  EXPECT_FALSE(item("Bench")->unlocked);
  map->SelectPriceTag(item("Bench")->PriceTagOf());
  EXPECT_TRUE(map->BuyWithCoins());
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), 55);
}

}  // namespace
}  // namespace trackway::testing
