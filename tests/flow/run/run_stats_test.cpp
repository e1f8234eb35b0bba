#include <gtest/gtest.h>

#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run_fixture.h"
#include "platform/core/time.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"

namespace trackway::testing {
namespace {

const std::string kStatsCatalogue =
    std::string(R"([{"Name": "n1"}, {"Name": "n2"}, {"Name": "d1", "DistanceLevel": true},
  {"Name": ")") +
    flow_config::kGoalLevelA + R"("}, {"Name": ")" + flow_config::kGoalLevelB + R"("}])";
constexpr const char* kStatsObjectives = R"([{"Name": "items", "Kind": 2}, {"Name": "dist", "Kind": 1},
  {"Name": "items0", "Kind": 0}])";

class RunStatsTest : public RunFixture {
 protected:
  void SetUp() override {
    progress_ = Create("Progress")->AddComponent<PlayerProgress>();
    LoadCatalogue(kStatsCatalogue, kStatsObjectives);
  }
  // The level on a track, in game state 4 with the runner cruising.
  void Ride(const std::string& level, bool closed = false) {
    LoadRunLevel(closed ? kLoop1000 : kLongLine, closed);
    Play(level);
    RunFrames(2);  // the runner and the craft start
    RideToCruise();
  }
  LevelProgressRecord& RecordOf(const std::string& name) { return *db()->FindLevel(name)->Record; }
  static bool Saved(const std::string& name) { return GameState::SaveExists(LevelDatabase::RecordKey(name)); }
  static LevelProgressRecord SavedRecord(const std::string& name) {
    return GameState::Load<LevelProgressRecord>(LevelDatabase::RecordKey(name));
  }

  PlayerProgress* progress_ = nullptr;
};

TEST_F(RunStatsTest, ItemsWithinHalfASecondMakeAStreak) {
  Ride("n1");
  RunStats* s = stats();
  s->CollectItem();
  RunSeconds(0.4f);
  s->CollectItem();
  EXPECT_EQ(s->Streak(), 2.0f);
  RunSeconds(0.6f);
  EXPECT_EQ(s->Streak(), 0.0f);
  s->CollectItem();
  EXPECT_EQ(s->Streak(), 1.0f);
  EXPECT_EQ(s->ItemCount(), 3);
  EXPECT_EQ(progress_->GetItemsCollected(), 3);
}

// The hazard hits count one run: a restart and a level load clear them (two runs of 9 never reach 10).
TEST_F(RunStatsTest, HazardHitsCountOneRun) {
  Ride("n1");
  RunStats* s = stats();
  s->SetHazardHits(9);
  s->ResetForRun();
  EXPECT_EQ(s->HazardHits(), 0);
  s->SetHazardHits(9);
  Play("n2");  // the level load's BeginLevel
  EXPECT_EQ(s->HazardHits(), 0);
}

// A counter merged at the int maximum from another device stays there: the next item or crash neither
// wraps it nor saves a negative count.
TEST_F(RunStatsTest, LifetimeCountersStopAtTheIntMaximum) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Ride("n1");
  progress_->MergeFrom(JsonDictionary{{std::string(progress_config::stat_key::kItemsCollected), kMax},
                                      {std::string(progress_config::stat_key::kRunsFinished), kMax}});
  RunStats* s = stats();
  s->CollectItem();
  s->EndRun(0.0f);
  EXPECT_EQ(progress_->GetItemsCollected(), kMax);
  EXPECT_EQ(progress_->GetRunsFinished(), kMax);
  progress_->Save();
  EXPECT_EQ(GameState::Load<int>(std::string(progress_config::stat_key::kItemsCollected)), kMax);
}

TEST_F(RunStatsTest, RunTimeCountsOnlyWhileRunningAndMoving) {
  LoadRunLevel(kLongLine, false);
  Play("n1");
  RunSeconds(1.0f);  // state 0: waiting for the first steer
  EXPECT_EQ(stats()->RunTime(), 0.0f);
  // The run controller marks the run as moving while the runner has speed; the runner is held at its speed.
  runner()->setEnabled(false);
  runner()->Speed = 30.0f;
  state()->SetState(GameState::kRunning);
  RunSeconds(1.0f);
  EXPECT_NEAR(stats()->RunTime(), 1.0f, 1e-4f);
  runner()->Speed = 0.0f;
  RunFrames(1);
  const float stopped = stats()->RunTime();
  EXPECT_FALSE(stats()->Moving());
  RunSeconds(1.0f);
  EXPECT_EQ(stats()->RunTime(), stopped);
}

TEST_F(RunStatsTest, ADistanceObjectiveNeedsMoreThanItsTarget) {
  Ride("dist");
  RunStats* s = stats();
  ASSERT_EQ(db()->Target(db()->FindLevel("dist").get()), 750);
  s->SetScore(750.0f);
  RunFrames(2);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(s->Record()->Stage, 0);
  s->SetScore(750.5f);
  RunFrames(1);
  EXPECT_EQ(state()->State, GameState::kRunOver);
  EXPECT_EQ(s->Record()->Stage, 1);
  EXPECT_EQ(runner()->RunState, TrackRunner::kDecelerate);
  // Completed on an open track, the run is evaluated all the same and its record saved.
  EXPECT_EQ(s->Record()->BestDistance, 750.5f);
  EXPECT_EQ(progress_->GetRunsFinished(), 1);
  RunFrames(1);
  EXPECT_EQ(s->Record()->Stage, 1);  // once only
  RunSeconds(0.6f);
  ASSERT_TRUE(Saved("dist"));
  EXPECT_EQ(SavedRecord("dist").Stage, 1);
  EXPECT_EQ(SavedRecord("dist").TotalDistance, 750.5f);
}

TEST_F(RunStatsTest, AnObjectiveOnALoopIsEvaluatedOnceThroughTheRunner) {
  Ride("dist", true);
  RunStats* s = stats();
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunOver; }, 40.0f));
  EXPECT_GT(s->Score(), 750.0f);
  EXPECT_EQ(s->Record()->Stage, 1);
  EXPECT_EQ(progress_->GetRunsFinished(), 1);
  EXPECT_GT(s->Record()->TotalDistance, 750.0f);
  EXPECT_EQ(s->Record()->TotalDistance, s->Record()->BestDistance);
}

TEST_F(RunStatsTest, AnItemObjectiveCompletesWhenTheCountReachesItsTarget) {
  Ride("items");
  RunStats* s = stats();
  ASSERT_EQ(db()->TargetByName("items"), 10);
  for (int i = 0; i < 9; ++i) s->CollectItem();
  EXPECT_EQ(state()->State, GameState::kRunning);
  s->CollectItem();
  EXPECT_EQ(state()->State, GameState::kRunOver);
  EXPECT_EQ(s->Record()->Stage, 1);
  EXPECT_EQ(s->Record()->BestCount, 10.0f);
  EXPECT_EQ(db()->TargetByName("items"), 15);
  RunSeconds(0.6f);
  EXPECT_TRUE(Saved("items"));
}

TEST_F(RunStatsTest, TheDefaultTargetFallsBackToTheCollectibleCount) {
  LoadRunLevel(kLongLine, false);
  Play("n1");
  RunStats* s = stats();
  s->SetDefaultTarget(12);
  EXPECT_EQ(s->DefaultTarget(), 12);
  EXPECT_EQ(s->RoundedBest(), 0);
  s->SetRecordTarget(5);
  EXPECT_EQ(s->DefaultTarget(), 5);
  s->SetRecordTarget(0);
  s->Record()->BestCount = 2.2f;
  EXPECT_EQ(s->RoundedBest(), 3);
  s->EndRun(0.0f);
  EXPECT_EQ(s->Record()->BestTarget, 12);
  s->SetRecordTarget(20);
  s->EndRun(0.0f);
  EXPECT_EQ(s->Record()->BestTarget, 20);
}

TEST_F(RunStatsTest, TheEvaluationKeepsBestsAndFillsTheLifetimeStatisticsByLevelKind) {
  LoadRunLevel(kLongLine, false);
  RunStats* s = stats();
  // A normal level's first finish without a crash is a clean finish.
  Play("n1");
  s->SetItemCount(4);
  s->EndRun(0.0f);
  EXPECT_EQ(s->PreviousBestCount(), 0.0f);
  EXPECT_EQ(RecordOf("n1").BestCount, 4.0f);
  EXPECT_EQ(RecordOf("n1").Crashes, -1);
  EXPECT_EQ(progress_->GetCleanFinishes(), 1);
  EXPECT_EQ(progress_->GetCleanFinishItemTotal(), 4.0f);
  // A second clean finish of a finished level, and a first finish with a crash, add none.
  s->ResetForRun();
  s->SetItemCount(2);
  s->EndRun(0.0f);
  EXPECT_EQ(s->PreviousBestCount(), 4.0f);
  EXPECT_EQ(RecordOf("n1").BestCount, 4.0f);
  Play("n2");
  s->SetItemCount(1);
  s->SetCrashCount(1);
  s->EndRun(0.0f);
  EXPECT_EQ(RecordOf("n2").Crashes, 0);
  EXPECT_EQ(progress_->GetCleanFinishes(), 1);
  EXPECT_EQ(progress_->GetRunsFinished(), 3);

  // Distance levels keep the best distance, in the record and in the lifetime statistics.
  Play("d1");
  s->EndRun(800.0f);
  s->EndRun(500.0f);
  EXPECT_EQ(s->PreviousBestDistance(), 800.0f);
  EXPECT_EQ(RecordOf("d1").BestDistance, 800.0f);
  EXPECT_EQ(progress_->GetBestDistance(), 800.0f);
  EXPECT_EQ(progress_->GetTotalDistance(), 0.0f);

  // Objective levels add up their scores.
  Play("items");
  s->EndRun(30.0f);
  s->EndRun(12.0f);
  EXPECT_EQ(db()->FindObjectiveLevel("items")->Record->TotalDistance, 42.0f);
  EXPECT_EQ(progress_->GetTotalDistance(), 42.0f);
  EXPECT_EQ(progress_->GetBestDistance(), 800.0f);
}

TEST_F(RunStatsTest, TheTwoNamedLevelsSetTheResultFlags) {
  LoadRunLevel(kLongLine, false);
  RunStats* s = stats();
  Play(flow_config::kGoalLevelA);
  s->SetDefaultTarget(5);
  s->SetItemCount(4);
  s->EndRun(0.0f);
  EXPECT_FALSE(s->GoalFlagA());
  s->SetItemCount(5);
  s->EndRun(0.0f);
  EXPECT_TRUE(s->GoalFlagA());

  Play(flow_config::kGoalLevelB);
  EXPECT_FALSE(s->GoalFlagC());  // cleared at the level start
  s->EndRun(0.0f);
  EXPECT_TRUE(s->GoalFlagB());
  s->SetGoalFlagC(true);
  s->EndRun(0.0f);
  EXPECT_FALSE(s->GoalFlagB());
}

TEST_F(RunStatsTest, TheRecordIsSavedHalfAScaledSecondLaterAndFoundAfterARestart) {
  LoadRunLevel(kLongLine, false);
  Play("n1");
  RunFrames(2);  // the craft's start sets the time scale
  stats()->SetItemCount(6);
  stats()->EndRun(0.0f);
  Time::setTimeScale(0.5f);
  RunSeconds(0.9f);  // 0.45 s of scaled time
  EXPECT_FALSE(Saved("n1"));
  RunSeconds(0.2f);
  ASSERT_TRUE(Saved("n1"));
  Time::setTimeScale(1.0f);

  RestartEngine();
  LoadCatalogue(kStatsCatalogue, kStatsObjectives);
  EXPECT_EQ(RecordOf("n1").BestCount, 6.0f);
  EXPECT_TRUE(RecordOf("n1").Unlocked);
}

TEST_F(RunStatsTest, TheRecordIsSavedUnderTheEvaluatedLevelWhenTheNextStartsAtOnce) {
  LoadRunLevel(kLongLine, false);
  Play("n1");
  stats()->SetItemCount(6);
  stats()->EndRun(0.0f);
  RunSeconds(0.2f);
  // The next level becomes current before the save.
  Play("n2");
  stats()->SetItemCount(1);
  RunSeconds(0.5f);
  ASSERT_TRUE(Saved("n1"));
  EXPECT_EQ(SavedRecord("n1").BestCount, 6.0f);
  EXPECT_FALSE(Saved("n2"));
  EXPECT_EQ(RecordOf("n2").BestCount, 0.0f);
}

TEST_F(RunStatsTest, TheRecordIsSavedWhenTheLevelGoesBeforeTheDelay) {
  LoadRunLevel(kLongLine, false);
  Play("n1");
  stats()->SetItemCount(6);
  stats()->EndRun(0.0f);
  RunSeconds(0.2f);
  EXPECT_FALSE(Saved("n1"));
  SceneManager::UnloadSceneAsync(kRunLevelScene);
  RunFrames(2);
  ASSERT_EQ(SceneManager::GetSceneByName(kRunLevelScene), nullptr);
  ASSERT_TRUE(Saved("n1"));
  EXPECT_EQ(SavedRecord("n1").BestCount, 6.0f);
  RunSeconds(1.0f);  // nothing is saved twice or late
  EXPECT_EQ(log().Count(LogType::Error), 0);

  // Switched off before the delay, the statistics save at once too; so does a quit.
  LoadRunLevel(kLongLine, false);
  Play("n2");
  stats()->SetItemCount(2);
  stats()->EndRun(0.0f);
  stats()->gameObject()->SetActive(false);
  EXPECT_TRUE(Saved("n2"));
  LoadRunLevel(kLongLine, false);
  Play("d1");
  stats()->EndRun(12.0f);
  engine().Quit();
  EXPECT_TRUE(Saved("d1"));
}

TEST_F(RunStatsTest, LevelStartsRestartsAndItemRemovalsClearTheirCounters) {
  LoadRunLevel(kLongLine, false);
  RunStats* s = stats();
  auto fill = [&] {
    s->SetRunTime(3.0f);
    s->SetCrashCount(2);
    s->SetItemCount(5);
    s->SetStreak(2.0f);
    s->SetExtraCount(4);
    s->SetExtraValue(7);
    s->SetGoalFlagC(true);
    s->SetMoving(false);
  };
  Play("n1");
  fill();
  s->ResetForRun();
  EXPECT_EQ(s->Record(), db()->FindLevel("n1")->Record);
  EXPECT_EQ(s->ExtraValue(), 7);
  EXPECT_TRUE(s->Moving());
  EXPECT_FALSE(s->GoalFlagC());
  EXPECT_EQ(s->RunTime() + s->CrashCount() + s->ItemCount() + s->Streak() + s->ExtraCount(), 0.0f);
  fill();
  s->BeginLevel(db()->FindLevel("n2")->Record);
  EXPECT_EQ(s->Record(), db()->FindLevel("n2")->Record);
  EXPECT_EQ(s->ExtraValue(), 0);
  fill();
  s->RemoveItems(2);
  EXPECT_EQ(s->ItemCount(), 3);
  EXPECT_EQ(s->ExtraCount(), 0);
  s->SetExtraCount(1);
  s->ClearItems();
  EXPECT_EQ(s->ItemCount(), 0);
  EXPECT_EQ(s->ExtraCount(), 0);
  // Without a record nothing is evaluated or saved.
  s->BeginLevel(nullptr);
  s->EndRun(10.0f);
  RunSeconds(0.6f);
  EXPECT_FALSE(Saved("n2"));
}

}  // namespace
}  // namespace trackway::testing
