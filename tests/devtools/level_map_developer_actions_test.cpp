/*
 * Runs the developer actions of the level map against a full map scene and checks what each one
 * leaves behind. The tests first give the map state worth wiping, then call an action directly and
 * compare live objects, saved keys and preferences. The component is told of no map: it works on
 * the menu screen's current one, so the scene has to be loaded first.
 */
#include <gtest/gtest.h>

#include "devtools/developer_components.h"
#include "devtools/level_map_developer_actions.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "platform/storage/player_prefs.h"
#include "progress/goal_tracker.h"
#include "ui/map/level_map_fixture.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// Starts with a comma because it is appended after the bench's object in the same JSON list.
constexpr const char* kExtra = R"(,
  {"id": 70, "name": "Lives", "components": [{"type": "LivesCounter"}]},
  {"id": 71, "name": "Developer", "components": [{"type": "LevelMapDeveloperActions"}]})";

class LevelMapDeveloperActionsTest : public LevelMapFixture {
 protected:
  LevelMapDeveloperActionsTest() {
    AddRegistration([](ComponentRegistry& r) { RegisterDeveloperComponents(r); });
  }
  // A bought bench of kind 2, the lives and the developer actions.
  static std::string Extra() { return MapItem(60, "Bench", 3, 50, 2) + kExtra; }
  LevelMapDeveloperActions* developer() {
    return GameObject::Find("Developer")->GetComponent<LevelMapDeveloperActions>();
  }
  UnlockableMapItem* bench() { return GameObject::Find("Bench")->GetComponent<UnlockableMapItem>(); }
};

TEST_F(LevelMapDeveloperActionsTest, TheMapResetLocksEveryItemAndResetsCoinsLivesAndGoals) {
  Load(MapScene(Extra()));
  progress()->SetCoins(80);
  ASSERT_TRUE(bench()->Unlock(true, true));
  // Save takes the value first and the key second. The paid amount has a key of its own beside the
  // item's, and the reset has to delete both.
  GameState::Save<int>(7, UnlockableMapItem::PaidKeyOf(bench()->saveKey));
  map()->paidTotal = 50;
  LivesCounter::Instance()->SetLives(8);
  // The bench is of kind 2, so unlocking it counted one towards that goal.
  ASSERT_EQ(GoalTracker::Instance()->GetCount(2), 1);
  developer()->ResetMapItems();  // on the menu screen's current map
  EXPECT_FALSE(bench()->unlocked);
  EXPECT_EQ(bench()->price, 50);
  EXPECT_FALSE(GameState::SaveExists(bench()->saveKey));
  EXPECT_FALSE(GameState::SaveExists(UnlockableMapItem::PaidKeyOf(bench()->saveKey)));
  EXPECT_EQ(progress()->GetCoins(), LevelMapDeveloperActions::kResetCoins);
  EXPECT_EQ(LivesCounter::Instance()->Lives(), LivesCounter::kDefaultLives);
  EXPECT_EQ(GoalTracker::Instance()->GetCount(2), 0);
  EXPECT_EQ(map()->paidTotal, 0);
  EXPECT_EQ(map()->unlockedCount, 0);
}

TEST_F(LevelMapDeveloperActionsTest, TheProgressResetDeletesTheLastLevelRecordsAndPreferences) {
  // Unlocks m0, m1 and m2, so that the reset has a later level to fall back from.
  Load(MapScene(Extra()), [&] { UnlockFirst(3); });
  levels()->SaveLevelRecord("m2", levels()->FindLevel("m2")->Record);
  GameState::Save<std::string>("m2", flow_config::kLastLevelKey);
  PlayerPrefs::SetInt(ui_config::map::kCheapItemHintKey, 1);
  developer()->ResetProgress();
  EXPECT_FALSE(GameState::SaveExists(flow_config::kLastLevelKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(ui_config::map::kCheapItemHintKey));
  EXPECT_FALSE(levels()->FindLevel("m2")->Record->Unlocked);
  ASSERT_TRUE(builder()->currentLevel);
  EXPECT_EQ(builder()->currentLevel->Name, "m0");
}

TEST_F(LevelMapDeveloperActionsTest, TheBonusAndTheSeededUnlock) {
  // Leaves m1 as the first locked level.
  Load(MapScene(Extra()), [&] { UnlockFirst(1); });
  progress()->SetCoins(3);
  developer()->AddDeveloperBonus();
  // 3 coins plus a bonus of 1000: the bonus adds to the coins and does not replace them.
  EXPECT_EQ(progress()->GetCoins(), 1003);
  EXPECT_EQ(progress()->GetCredits(), LevelMapDeveloperActions::kBonusCredits);
  // The argument true also writes a best distance into the unlocked level's record.
  developer()->UnlockFirstLockedLevel(true);
  EXPECT_TRUE(record("m1").Unlocked);
  EXPECT_EQ(record("m1").BestDistance, LevelMapDeveloperActions::kSeedDistance);
  EXPECT_EQ(builder()->currentLevel->Name, "m1");
  // m1 is done now: the scroll limit moves on to the next frontier, none here.
  EXPECT_FLOAT_EQ(rig()->scrollLimit, MapScroller::kDefaultScrollLimit);
}

}  // namespace
}  // namespace trackway::testing
