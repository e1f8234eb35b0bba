#pragma once
// What the player prints about the run's events, one line each: pickups by kind, boosts, shield hits,
// crashes with the lives left, respawns at a checkpoint, checkpoints passed, the finish with the evaluated
// result, and the end of the run. Before the run it prints what earlier runs saved: the level's bests and the
// coin bundles already taken.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "progress/player_progress.h"
#include "run_report.h"
#include "track/pickups/pickup.h"
#include "ui/hud/life_icon_row.h"
#include "watched_objects.h"

namespace trackway {

class RunEvents {
 public:
  // Seconds after the finish by which the evaluated record has been saved.
  static constexpr float kSaveWait = RunStats::kSaveDelay + 0.1f;
  // Seconds after the run is over by which a stopping runner has ended the run and its record is saved.
  static constexpr float kOverWait = 1.0f + kSaveWait;

  static const char* KindName(int kind) {
    static const char* names[] = {"run item",   "boost",       "level token", "scene exit",
                                  "extra life", "coin bundle", "slow motion", "trap trigger",
                                  "run item",   "sound item",  "trap arming"};
    return kind >= 0 && kind < 11 ? names[kind] : "pickup";
  }

  // After the scene is loaded and before its first frame (the pickups are awake but not started).
  void ReportSaved(const std::string& levelName) {
    using run_report_detail::Say;
    LevelDatabase* levels = LevelDatabase::Instance();
    auto level = levels ? levels->FindLevel(levelName) : nullptr;
    auto record = level ? level->Record : nullptr;
    stage_ = record ? record->Stage : 0;
    // Bests were saved when an evaluated record is stored: an evaluation always raises the best target
    // (or a best), which a record saved only to unlock the level does not have.
    const bool evaluated =
        record && (record->BestTarget > 0 || record->BestCount > 0.0f || record->BestDistance > 0.0f);
    if (evaluated && GameState::SaveExists(LevelDatabase::RecordKey(levelName)))
      Say(fmt::format("saved bests of {}: items {}, distance {:.1f}", levelName,
                      Mathf::CeilToInt(record->BestCount), record->BestDistance));
    else
      Say(fmt::format("no saved bests of {} yet", levelName));
    for (Pickup* p : Object::FindObjectsOfType<Pickup>())
      if (p->Kind == Pickup::kCoinBundle && p->BundleTaken())
        Say(fmt::format("coin bundle {} at {} already taken", p->gameObject()->name(),
                        p->StartLocalPosition.ToString()));
  }

  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    GameState* gs = GameState::Instance();
    TrackRunner* runner = Object::FindObjectOfType<TrackRunner>();
    if (!gs || !runner) return;
    const float x = runner->transform()->position().x;
    PollPickups(x);

    // A boost starts its ramp afresh (the runner's stop at the end of a run is no boost).
    if (gs->State == GameState::kRunning && runner->BoostTime > lastBoostTime_ + 1e-4f)
      Say(fmt::format("boost to {:.1f} (amount {:.2f}) at x {:.1f}", runner->BoostTarget, runner->BoostAmount,
                      x));
    lastBoostTime_ = runner->BoostTime;

    if (RunController* rc = RunController::Instance(); rc && rc->LifeIcons) {
      const int shown = rc->LifeIcons->ShownCount();
      if (shields_ >= 0 && shown < shields_)
        Say(fmt::format("shield hit at x {:.1f}, {} shields left", x, shown));
      shields_ = shown;
    }

    CheckpointManager* checkpoints = Object::FindObjectOfType<CheckpointManager>();
    const int records = checkpoints ? static_cast<int>(checkpoints->Records.size()) : 0;
    if (records > records_)
      Say(fmt::format("checkpoint {} recorded at x {:.1f}", records, checkpoints->LastRecord->Position.x));
    records_ = records;

    // Crashes by the run's count: on a normal level the game waits in state 1, on a distance level the
    // crash ends the run at once.
    if (RunStats* stats = RunStats::Instance()) {
      // An objective completed raises its record's stage.
      if (const auto& record = stats->Record(); record && record->Stage > stage_) {
        Say(fmt::format("objective completed at x {:.1f} after {:.2f} s, stage {}", x, Time::time(),
                        record->Stage));
        stage_ = record->Stage;
      }
      if (stats->CrashCount() > crashes_) {
        LivesCounter* lives = LivesCounter::Instance();
        if (lives)
          Say(fmt::format("crash at x {:.1f}, lives left {}", x, lives->Lives()));
        else
          Say(fmt::format("crash at x {:.1f}", x));
      }
      crashes_ = stats->CrashCount();
    }

    if (gs->State != state_) {
      const int was = state_;
      state_ = gs->State;
      OnState(was, x, checkpoints);
    }
  }

  // The run is over (state 5: a finished run ended by a steer, or a crash on a distance level) and its record
  // saved. A run that ended without the finish reports its result then.
  bool Done() {
    if (state_ != GameState::kRunOver || overAt_ < 0.0f || Time::time() - overAt_ < kOverWait) return false;
    if (finishedAt_ < 0.0f && !reported_) {
      reported_ = true;
      ReportResult();
    }
    return true;
  }

 private:
  // What was seen of a pickup at the last frame it was active. Whether its collider is off changes only with
  // the engine's structure, so it is read at the lookup; between lookups a frame reads only the pickups'
  // collected flags.
  struct Watched {
    bool collected = false;
    bool touched = false;
    bool touchedNow = false;
    Ref<Collider> collider;
  };

  void LookUpPickups() {
    for (auto& e : pickups_.entries()) {
      Watched& seen = e.seen;
      // The pickup's first collider, found again only while the one kept is gone (or there was none).
      if (!seen.collider) seen.collider = e.object->GetComponent<Collider>();
      const Collider* c = seen.collider.get();
      seen.touchedNow = c && !c->enabled();
    }
  }

  void PollPickups(float x) {
    using run_report_detail::Say;
    if (pickups_.Refresh([](const Pickup& p) { return Watched{p.Collected, false, false, nullptr}; }))
      LookUpPickups();
    for (auto& e : pickups_.entries()) {
      Pickup* p = e.object;
      Watched& seen = e.seen;
      // A pickup is watched from the frame after the one it was first seen in.
      if (e.firstSeen) {
        e.firstSeen = false;
        continue;
      }
      const bool taken = p->Collected && !seen.collected;
      // A trap trigger is never taken: its touch shows as its collider switching off.
      const bool trap = seen.touchedNow && !seen.touched && p->Kind == Pickup::kTrapTrigger;
      if (taken || trap) {
        std::string line = fmt::format("pickup {} ({}, kind {}) at x {:.1f}", p->gameObject()->name(),
                                       KindName(p->Kind), p->Kind, x);
        RunStats* stats = RunStats::Instance();
        if ((p->Kind == Pickup::kRunItem || p->Kind == Pickup::kResetRunItem) && stats)
          line += fmt::format(", items {}", stats->ItemCount());
        if (p->Kind == Pickup::kCoinBundle)
          if (PlayerProgress* progress = PlayerProgress::Instance())
            line += fmt::format(", +{} coins, balance {}", p->CoinAmount, progress->GetCoins());
        if (p->Kind == Pickup::kExtraLife)
          if (LivesCounter* lives = LivesCounter::Instance())
            line += fmt::format(", lives {}", lives->Lives());
        Say(line);
      }
      seen.collected = p->Collected;
      seen.touched = seen.touchedNow;
    }
  }

  void OnState(int was, float x, const CheckpointManager* checkpoints) {
    using run_report_detail::Say;
    switch (state_) {
      case GameState::kRunOver:
        overAt_ = Time::time();
        if (was == GameState::kFinished)
          Say(fmt::format("run over at {:.2f} s", Time::time()));
        else
          Say(fmt::format("run over at x {:.1f} after {:.2f} s", x, Time::time()));
        break;
      case GameState::kRespawning:
        if (checkpoints && checkpoints->LastRecord) {
          const auto& recs = checkpoints->Records;
          auto at = std::find(recs.begin(), recs.end(), checkpoints->LastRecord);
          Say(fmt::format("respawn at checkpoint {} of {} (x {:.1f})",
                          static_cast<int>(at - recs.begin()) + 1, recs.size(),
                          checkpoints->LastRecord->Position.x));
        }
        break;
      case GameState::kFinished:
        finishedAt_ = Time::time();
        Say(fmt::format("finish at x {:.1f} after {:.2f} s", x, Time::time()));
        ReportResult();
        break;
      default: break;
    }
  }

  // The evaluation of the run: its statistics and the bests it raised in the level's record.
  static void ReportResult() {
    RunStats* stats = RunStats::Instance();
    if (!stats) return;
    std::string bests;
    if (const auto& record = stats->Record()) {
      if (record->BestCount > stats->PreviousBestCount())
        bests = fmt::format("items {} -> {}", Mathf::CeilToInt(stats->PreviousBestCount()),
                            Mathf::CeilToInt(record->BestCount));
      if (record->BestDistance > stats->PreviousBestDistance())
        bests += fmt::format("{}distance {:.1f} -> {:.1f}", bests.empty() ? "" : ", ",
                             stats->PreviousBestDistance(), record->BestDistance);
    }
    run_report_detail::Say(fmt::format(
        "result: time {:.2f} s, items {}, crashes {}, score {:.1f}; new bests: {}", stats->RunTime(),
        stats->ItemCount(), stats->CrashCount(), stats->Score(), bests.empty() ? "none" : bests));
  }

  WatchedObjects<Pickup, Watched> pickups_;
  float lastBoostTime_ = 0.0f;
  int shields_ = -1;
  int records_ = 0;
  int crashes_ = 0;
  int stage_ = 0;
  int state_ = -1;
  float finishedAt_ = -1.0f;
  float overAt_ = -1.0f;
  bool reported_ = false;
};

}  // namespace trackway
