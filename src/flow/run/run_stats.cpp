/*
 * Counts a run and turns it into progress. BeginLevel supplies the shared record, then CollectItem
 * and Update advance the counters and call CompleteObjective once a target is reached. EndRun
 * stores the score and hands over to Evaluate, which raises the bests and queues a save. That save
 * is written by its coroutine or, if teardown comes first, by one of the shutdown hooks.
 */
#include "flow/run/run_stats.h"

#include <algorithm>
#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/saturating.h"
#include "platform/spline/track_spline.h"
#include "progress/cloud_progress_sync.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"

namespace trackway {

namespace {

LevelDatabase::LevelPtr CurrentLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  return levels ? levels->CurrentLevel() : nullptr;
}

// The current level's name as the screen flow knows it (also the leaderboard key), else the catalogue's.
std::string CurrentLevelName(const LevelDefinition* level) {
  if (GameFlowManager* flow = GameFlowManager::Instance(); flow && !flow->CurrentLevelName.empty())
    return flow->CurrentLevelName;
  return level ? level->Name : std::string();
}

bool IsDistanceObjective(const LevelDefinition& level) {
  return level.Kind == LevelDefinition::kDistanceObjective ||
         level.Kind == LevelDefinition::kDistanceObjectiveB;
}
bool IsItemObjective(const LevelDefinition& level) {
  return level.Kind == LevelDefinition::kItemObjective || level.Kind == LevelDefinition::kItemObjectiveB;
}

}  // namespace

void RunStats::BeginLevel(RecordPtr record) {
  record_ = std::move(record);
  extraValue_ = 0;
  ResetForRun();
}

// The score, the streak timer, goal flags A and B and the queued saves are left alone, so a save
// still waiting survives a restart.
void RunStats::ResetForRun() {
  extraCount_ = 0;
  runTime_ = 0.0f;
  crashCount_ = 0;
  hazardHits_ = 0;
  itemCount_ = 0;
  streak_ = 0.0f;
  moving_ = true;
  goalFlagC_ = false;
  tallyPaid_ = false;
}

void RunStats::ClearItems() {
  itemCount_ = 0;
  extraCount_ = 0;
}

void RunStats::RemoveItems(int n) {
  extraCount_ = 0;
  itemCount_ -= n;
}

void RunStats::Update() {
  // While the runner stands still the streak timer is frozen too, so a stop does not cost the
  // streak.
  if (!moving_ || !RunController::Instance()) return;
  const float dt = Time::deltaTime();
  if (GameState* state = GameState::Instance(); state && state->State == GameState::kRunning) {
    runTime_ += dt;
    LevelDatabase::LevelPtr level = CurrentLevel();
    // The score must exceed a distance target: with a target of 500, exactly 500 does not complete
    // it. Item objectives complete as soon as the count equals the target.
    if (level && level->ObjectiveLevel && IsDistanceObjective(*level) &&
        score_ > static_cast<float>(LevelDatabase::Target(level.get())))
      CompleteObjective();
  }
  // The streak drops to 0 in one step when the window runs out. With steady movement, items at
  // 0.0, 0.4 and 0.8 seconds make a streak of 3, and the next one at 1.5 seconds starts again at
  // 1.
  if (streakTimer_ > 0.0f) {
    streakTimer_ -= dt;
    if (streakTimer_ <= 0.0f) streak_ = 0.0f;
  }
}

void RunStats::CollectItem() {
  itemCount_ = SaturatingAdd(itemCount_, 1);
  streak_ += 1.0f;
  streakTimer_ = kStreakWindow;
  if (RunController* rc = RunController::Instance()) rc->OnItemCollected();
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetItemsCollected(SaturatingAdd(progress->GetItemsCollected(), 1));
  // A non-null level can only have come from the LevelDatabase, which is why the condition below
  // uses its Instance() unchecked.
  LevelDatabase::LevelPtr level = CurrentLevel();
  if (level && level->ObjectiveLevel && IsItemObjective(*level) &&
      itemCount_ >= LevelDatabase::Instance()->TargetByName(level->Name))
    CompleteObjective();
}

// The score must be stored first, because Evaluate reads score_ for the bests and totals.
void RunStats::EndRun(float score) {
  score_ = score;
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetRunsFinished(SaturatingAdd(progress->GetRunsFinished(), 1));
  Evaluate();
}

void RunStats::CompleteObjective() {
  if (!moving_ || !RunController::Instance()) return;
  GameState* state = GameState::Instance();
  // A run that is over already completes nothing more (the stage would rise twice).
  if (state && state->State == GameState::kRunOver) return;
  // The stage stops at the largest int32 value instead of overflowing.
  if (record_ && record_->Stage < std::numeric_limits<int32_t>::max()) ++record_->Stage;
  TrackRunner* runner = nullptr;
  if (state) {
    runner = state->gameObject()->GetComponentInChildren<TrackRunner>();
    if (!runner) runner = state->Runner.get();
    // Set before the runner is stopped, so that a further call meets the kRunOver check above and
    // returns.
    state->SetState(GameState::kRunOver);
  }
  // On a closed spline the stopped runner ends the run with its distance; on an open track nothing else
  // would, so the run ends here with its score and is evaluated and saved all the same.
  const bool endsByRunner = runner && runner->Spline && runner->Spline->closed();
  if (runner) runner->StopRun();
  // On a closed spline StopRun has already called EndRun; a second call here would count the
  // finished run twice and queue two saves.
  if (!endsByRunner) EndRun(score_);
}

int RunStats::DefaultTarget() const {
  if (record_ && record_->RecordTarget > 0) return record_->RecordTarget;
  return collectibleTarget_;
}

void RunStats::SetRecordTarget(int n) {
  if (record_) record_->RecordTarget = n;
}

int RunStats::RoundedBest() const {
  if (record_ && record_->BestCount > 0.0f) return Mathf::CeilToInt(record_->BestCount);
  return 0;
}

void RunStats::Evaluate() {
  // Without a record nothing below happens: no lifetime totals, no leaderboard report, no goal
  // flags and no save.
  if (!record_) return;
  LevelProgressRecord& record = *record_;
  // The old bests are copied before they are raised. After a run of 15 items against a best of 12,
  // the record holds 15 and previousBestCount_ holds 12; the first-finish test below needs that
  // older value.
  previousBestDistance_ = record.BestDistance;
  previousBestCount_ = record.BestCount;

  record.BestCount = std::max(record.BestCount, static_cast<float>(itemCount_));
  record.Crashes = SaturatingAdd(record.Crashes, crashCount_);
  const int target = record.RecordTarget > 0 ? record.RecordTarget : collectibleTarget_;
  record.BestTarget = std::max(record.BestTarget, target);
  record.BestDistance = std::max(record.BestDistance, score_);

  LevelDatabase::LevelPtr level = CurrentLevel();
  const std::string name = CurrentLevelName(level.get());
  PlayerProgress* progress = PlayerProgress::Instance();
  GameCenterService* gameCenter = GameCenterService::Instance();
  const bool objective = level && level->ObjectiveLevel;
  // The objective flag is tested first, so a level with both flags adds to the total distance and
  // does not touch the lifetime best distance.
  if (objective) {
    if (progress) progress->SetTotalDistance(progress->GetTotalDistance() + score_);
    record.TotalDistance += score_;
    if (gameCenter)
      gameCenter->ReportScore(name, IsDistanceObjective(*level)
                                        ? record.BestDistance
                                        : static_cast<float>(Mathf::RoundToInt(record.BestCount)));
  } else if (level && level->DistanceLevel) {
    if (progress) progress->SetBestDistance(std::max(progress->GetBestDistance(), score_));
    if (gameCenter) gameCenter->ReportScore(name, record.BestDistance);
  } else if (previousBestCount_ <= 0.0f && crashCount_ == 0) {
    // The level's first finish, without a crash.
    if (progress) {
      progress->SetCleanFinishes(SaturatingAdd(progress->GetCleanFinishes(), 1));
      progress->SetCleanFinishItemTotal(progress->GetCleanFinishItemTotal() + record.BestCount);
    }
  }

  // Flag A judges the record's best, so an earlier run can have met the target. Flag B judges
  // goalFlagC_, which ResetForRun clears. On levels with other names both keep their values.
  if (name == flow_config::kGoalLevelA)
    goalFlagA_ = Mathf::CeilToInt(record.BestCount) >= collectibleTarget_;
  else if (name == flow_config::kGoalLevelB)
    goalFlagB_ = !goalFlagC_;

  // Ids start at 1 because 0 means "all" in SavePending. The name is copied now, so a level change
  // during the delay cannot redirect the save, while the record is shared and is saved with
  // whatever it holds by then.
  const int id = ++lastSaveId_;
  pendingSaves_.push_back({id, objective, name, record_});
  StartCoroutine(SaveRecordRoutine(id));
}

// If a teardown hook has saved this id meanwhile, it is gone from the list and the call finds
// nothing to do.
Coroutine RunStats::SaveRecordRoutine(int id) {
  co_await WaitForSeconds{kSaveDelay};
  SavePending(id);
}

void RunStats::SavePending(int id) {
  // Taken off the list before saving, so that a save that fails is not tried again at every teardown step.
  std::vector<PendingSave> due;
  for (auto it = pendingSaves_.begin(); it != pendingSaves_.end();) {
    if (id == 0 || it->id == id) {
      due.push_back(std::move(*it));
      it = pendingSaves_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingSave& save : due) SaveRecord(save);
}

void RunStats::SaveRecord(const PendingSave& save) {
  if (LevelDatabase* levels = LevelDatabase::Instance()) {
    if (save.objectiveLevel)
      levels->SaveObjectiveRecord(save.levelName, save.record);
    else
      levels->SaveLevelRecord(save.levelName, save.record);
  }
  if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Push();
}

// Whichever hook runs first empties the list, so the later ones do not save the same records
// again.
void RunStats::OnDisable() { SavePending(0); }
void RunStats::OnDestroy() { SavePending(0); }
void RunStats::OnApplicationQuit() { SavePending(0); }

}  // namespace trackway
