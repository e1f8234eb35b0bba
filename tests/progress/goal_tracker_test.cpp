// Collection goals: saved counts and their initial values, the rewards of kinds 1, 2 and 3, the reset, the
// current goal, and the panel toggle with its guard.
#include <gtest/gtest.h>

#include <fstream>

#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "progress/goal_tracker.h"
#include "support/game_fixture.h"
#include "ui/menu/panel_base.h"

namespace trackway::testing {
namespace {

class GoalTrackerTest : public GameFixture {
 protected:
  // Goals: kind 0 (initial 2), kind 1 (lives), kind 2 (minimum lives, initial 3), kind 3 (continues, 1).
  GoalTracker* Make() {
    lives = Create("Lives")->AddComponent<LivesCounter>();
    auto err = LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Goals", "components": [{"type": "PanelBase", "content": {"ref": 2}},
        {"type": "GoalTracker", "Panel": {"ref": 2}, "Goals": [
        {"Id": 0, "TextKey": "goal_current", "InitialCount": 2, "Label": {"ref": 3, "type": "Text"}},
        {"Id": 1, "TextKey": "goal_lives", "Label": {"ref": 4, "type": "Text"}},
        {"Id": 2, "TextKey": "goal_minimum", "InitialCount": 3},
        {"Id": 3, "TextKey": "goal_continues", "InitialCount": 1}]}]},
      {"id": 2, "name": "Panel", "parent": 1},
      {"id": 3, "name": "CurrentLabel", "parent": 2, "components": [{"type": "Text"}]},
      {"id": 4, "name": "LivesLabel", "parent": 2, "components": [{"type": "Text"}]}]})");
    EXPECT_FALSE(err) << *err;
    RunFrames(1);
    return GoalTracker::Instance();
  }
  LivesCounter* lives = nullptr;
};

TEST_F(GoalTrackerTest, CountsStartAtTheirInitialValuesGrowAndSurviveARestart) {
  GoalTracker* goals = Make();
  EXPECT_EQ(goals->GetCurrentGoalCount(), 2);
  EXPECT_EQ(goals->GetCount(GoalEntry::kMinimumLives), 3);
  EXPECT_FALSE(GameState::SaveExists(GoalEntry::KeyOf(GoalEntry::kCurrent)));
  goals->Increment(GoalEntry::kCurrent);
  goals->Increment(7);  // no goal of that kind: nothing
  EXPECT_EQ(goals->GetCurrentGoalCount(), 3);
  EXPECT_EQ(goals->Goals[0].Label->text().back(), '3');
  RestartEngine();
  goals = Make();
  EXPECT_EQ(goals->GetCurrentGoalCount(), 3);
  EXPECT_THROW(goals->GetCount(9), std::out_of_range);
}

TEST_F(GoalTrackerTest, ADamagedSavedCountIsLoggedAndKeepsItsInitialCount) {
  GameState::Save<int>(5, GoalEntry::KeyOf(GoalEntry::kContinues));
  std::ofstream(dataDir() + "/" + GoalEntry::KeyOf(GoalEntry::kCurrent), std::ios::binary) << "not a record";
  GoalTracker* goals = Make();
  EXPECT_EQ(goals->GetCurrentGoalCount(), 2);
  EXPECT_EQ(goals->GetCount(GoalEntry::kContinues), 5) << "the other counts still load";
  EXPECT_EQ(log().Count(LogType::Error, GoalEntry::KeyOf(GoalEntry::kCurrent)), 1);
  goals->Increment(GoalEntry::kCurrent);
  RestartEngine();
  EXPECT_EQ(Make()->GetCurrentGoalCount(), 3) << "the next increment wrote the count afresh";
}

TEST_F(GoalTrackerTest, RewardsGiveLivesMinimumsAndContinues) {
  GoalTracker* goals = Make();
  // At start the rewards of the saved counts apply: minimum lives 3, one continue per run.
  EXPECT_EQ(lives->MinimumLives(), 3);
  EXPECT_EQ(lives->Lives(), 3);
  EXPECT_EQ(lives->ContinuesPerRun(), 1);
  // Kind 1 adds a life each time and keeps its count.
  goals->Increment(GoalEntry::kLives);
  goals->Increment(GoalEntry::kLives);
  EXPECT_EQ(lives->Lives(), 5);
  EXPECT_EQ(goals->GetCount(GoalEntry::kLives), 0);
  EXPECT_EQ(goals->Goals[1].Label->text(), "5");
  // Kind 2 raises the minimum, kind 3 the continues.
  goals->Increment(GoalEntry::kMinimumLives);
  EXPECT_EQ(lives->MinimumLives(), 4);
  EXPECT_EQ(lives->Lives(), 5);  // the lives themselves are not set
  goals->Increment(GoalEntry::kContinues);
  EXPECT_EQ(lives->ContinuesPerRun(), 2);
  EXPECT_EQ(lives->ContinuesLeft(), 2);
  // A reset saves the initial counts; the rewards stay until they are applied again.
  goals->ResetCounts();
  EXPECT_EQ(GameState::Load<int>(GoalEntry::KeyOf(GoalEntry::kMinimumLives)), 3);
  EXPECT_EQ(lives->MinimumLives(), 4);
  EXPECT_EQ(lives->ContinuesPerRun(), 2);
  goals->RefreshLabels();
  EXPECT_EQ(lives->MinimumLives(), 3);
  EXPECT_EQ(lives->ContinuesPerRun(), 1);
}

TEST_F(GoalTrackerTest, TheToggleIsGuardedForHalfASecond) {
  GoalTracker* goals = Make();
  GameObject* panel = goals->Panel.get();  // inactive: not found by name
  EXPECT_FALSE(panel->activeSelf());
  goals->TogglePanel();
  EXPECT_TRUE(goals->IsOpen);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(goals->GetComponent<PanelBase>()->visible);
  RunSeconds(0.3f);
  goals->TogglePanel();  // ignored
  EXPECT_TRUE(goals->IsOpen);
  RunSeconds(0.3f);
  goals->TogglePanel();  // at 0.6 s: closes
  EXPECT_FALSE(goals->IsOpen);
  EXPECT_FALSE(goals->GetComponent<PanelBase>()->visible);
  RunSeconds(0.1f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
