#pragma once
// The statistics of one run: run time, crashes, items and their streak, and the score (the distance on closed
// splines). It completes objective levels when their target is reached, and at the end of a run it evaluates
// the run into the level's progress record and the lifetime statistics, reports the level's score to the
// leaderboards and saves the record half a second later.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "progress/level_progress_record.h"

namespace trackway {

class RunStats : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunStats, MonoBehaviour)

 public:
  using RecordPtr = std::shared_ptr<LevelProgressRecord>;

  // Items collected within this many seconds of the previous one raise the streak.
  static constexpr float kStreakWindow = 0.5f;
  // Seconds of scaled time between the evaluation and the save of the record.
  static constexpr float kSaveDelay = 0.5f;

  static RunStats* Instance() { return instance_.get(); }

  // ---- counters and flags ----
  float RunTime() const { return runTime_; }
  void SetRunTime(float v) { runTime_ = v; }
  int CrashCount() const { return crashCount_; }
  void SetCrashCount(int v) { crashCount_ = v; }
  // Run time and objectives count only while the runner moves.
  bool Moving() const { return moving_; }
  void SetMoving(bool v) { moving_ = v; }
  int ItemCount() const { return itemCount_; }
  void SetItemCount(int v) { itemCount_ = v; }
  // The respawn's way back to the count at the checkpoint.
  void SetItemCountDirect(int v) { itemCount_ = v; }
  float PreviousBestDistance() const { return previousBestDistance_; }
  void SetPreviousBestDistance(float v) { previousBestDistance_ = v; }
  float PreviousBestCount() const { return previousBestCount_; }
  void SetPreviousBestCount(float v) { previousBestCount_ = v; }
  float Streak() const { return streak_; }
  void SetStreak(float v) { streak_ = v; }
  int ExtraCount() const { return extraCount_; }
  void SetExtraCount(int v) { extraCount_ = v; }
  int ExtraValue() const { return extraValue_; }
  void SetExtraValue(int v) { extraValue_ = v; }
  // The total distance on closed splines (written every frame by the runner), 0 on a normal finish.
  float Score() const { return score_; }
  void SetScore(float v) { score_ = v; }
  int HazardHits() const { return hazardHits_; }
  void SetHazardHits(int v) { hazardHits_ = v; }
  bool GoalFlagA() const { return goalFlagA_; }
  void SetGoalFlagA(bool v) { goalFlagA_ = v; }
  bool GoalFlagB() const { return goalFlagB_; }
  void SetGoalFlagB(bool v) { goalFlagB_ = v; }
  bool GoalFlagC() const { return goalFlagC_; }
  void SetGoalFlagC(bool v) { goalFlagC_ = v; }
  // The current level's record (set at level load).
  const RecordPtr& Record() const { return record_; }
  // A results tally has paid this run's award (cleared when a run starts again).
  bool TallyPaid() const { return tallyPaid_; }
  void SetTallyPaid(bool v) { tallyPaid_ = v; }
  int CollectibleTarget() const { return collectibleTarget_; }
  float StreakTimer() const { return streakTimer_; }
  void SetStreakTimer(float v) { streakTimer_ = v; }

  // ---- the run ----
  // At level load: the level's record, and every counter of the run cleared.
  void BeginLevel(RecordPtr record);
  // At restart and exit: the counters cleared, the record and the extra value kept.
  void ResetForRun();
  // At restart: no items.
  void ClearItems();
  void RemoveItems(int n);
  // One counted item: the streak, the lifetime count and, on item objectives, the target.
  void CollectItem();
  // The end of a run with its score: the lifetime count of finished runs, then the evaluation.
  void EndRun(float score);
  // An objective reached: the record's stage raised, the run over, the runner stopped; the run is evaluated.
  void CompleteObjective();
  // The record's target when it has one above 0, else the level's collectible count.
  int DefaultTarget() const;
  void SetDefaultTarget(int n) { collectibleTarget_ = n; }
  void SetRecordTarget(int n);
  // The record's best count rounded up, 0 without a record or a best.
  int RoundedBest() const;
  // Bests into the record, the lifetime statistics by level kind, the leaderboard score, the result flags of
  // the two named levels, and the delayed save of the record.
  void Evaluate();

  void Awake() override { instance_ = this; }
  void Update() override;
  // A record save still waiting for its delay is done at once when the statistics go (their scene unloads,
  // their object is switched off, the game quits): a run's record is never dropped.
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  // Waits the save delay, then saves the record under the level name taken when the save was scheduled, and
  // pushes the progress to the cloud.
  struct PendingSave {
    int id = 0;
    bool objectiveLevel = false;
    std::string levelName;
    RecordPtr record;
  };
  Coroutine SaveRecordRoutine(int id);
  // Saves the pending record of that id (all of them for id 0) and forgets it.
  void SavePending(int id);
  static void SaveRecord(const PendingSave& save);
  std::vector<PendingSave> pendingSaves_;
  int lastSaveId_ = 0;

  inline static Ref<RunStats> instance_;
  float runTime_ = 0.0f;
  int crashCount_ = 0;
  bool moving_ = false;
  int itemCount_ = 0;
  float previousBestDistance_ = 0.0f;
  float previousBestCount_ = 0.0f;
  float streak_ = 0.0f;
  int extraCount_ = 0;
  int extraValue_ = 0;
  float score_ = 0.0f;
  int hazardHits_ = 0;
  bool goalFlagA_ = false;
  bool goalFlagB_ = false;
  bool goalFlagC_ = false;
  RecordPtr record_;
  int collectibleTarget_ = 0;
  float streakTimer_ = 0.0f;
  bool tallyPaid_ = false;
};

}  // namespace trackway
