/*
 * Remembers the run at each checkpoint and puts it back after a crash. RecordCheckpoint copies the
 * runner, craft, camera and run figures into a shared record. OnCrash sets the game state and arms
 * a hold, and Update then waits for the steering to be released and pressed again before it calls
 * Respawn. Respawn and Restart both go through RespawnAt, which leaves the game in the respawning
 * state until the follow camera ends it. FirstRecord, LastRecord and Records point to the same
 * record objects and are compared by pointer, not by content.
 */
#include "flow/run/checkpoint_manager.h"

#include <algorithm>

#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_object.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/saturating.h"
#include "platform/render/camera.h"
#include "platform/spline/track_spline.h"
#include "platform/storage/resources.h"
#include "platform/tween/tween_manager.h"
#include "progress/player_progress.h"
#include "track/hazards/break_apart.h"
#include "track/pickups/pickup.h"

namespace trackway {

void CheckpointManager::Awake() {
  Records.clear();
  if (GameObject* prefab = Resources::Load<GameObject>(flow_config::kWreckResource)) {
    GameState* state = GameState::Instance();
    if (GameObject* wreck = Object::Instantiate(prefab, state ? state->transform() : nullptr)) {
      // The template stays inactive and is never blown up itself; each crash clones it, moves the
      // clone to the craft and only then activates it.
      wreck->SetActive(false);
      WreckTemplate = wreck;
    }
  }
  Camera = Object::FindObjectOfType<FollowCamera>();
  Craft = Object::FindObjectOfType<CraftController>();
  Runner = Craft ? Craft->Runner : nullptr;
}

void CheckpointManager::Update() {
  // Runs before the Armed check below, since the first steer of a level normally comes when
  // nothing has been armed yet.
  RecordStart();
  GameState* state = GameState::Instance();
  const int code = state ? state->State : 0;
  // While the run is over or paused the hold timer stands still, so a pause does not use up the
  // hold.
  if (code == 5 || code == 6 || !Armed) return;
  if (HoldTimer > 0.0f) HoldTimer -= kHoldFallRate * Time::deltaTime();
  RunController* rc = RunController::Instance();
  const bool steering = rc && (rc->LeftPressed || rc->RightPressed);
  // The timer starts at 1.0 and falls by 2.0 per second, so it passes 0.8 after 0.1 s. A release
  // and new press within that time leaves Held set, and the player must let go once more.
  if (!steering && HoldTimer < kHoldRelease) Held = false;
  if (Held || !steering) return;
  if (code == 7) {
    // A steer after the finish ends the run.
    if (state) state->SetState(GameState::kRunOver);
    return;
  }
  // With no lives left the run controller offers a continue instead.
  if (LivesCounter* lives = LivesCounter::Instance(); lives && lives->Lives() >= 1) Respawn();
}

void CheckpointManager::RecordStart() {
  if (StartRecorded) return;
  RunController* rc = RunController::Instance();
  if (!rc || !(rc->LeftPressed || rc->RightPressed)) return;
  RecordStartCheckpoint();
}

void CheckpointManager::RecordStartCheckpoint() {
  if (StartRecorded) return;
  StartRecorded = true;
  RecordCheckpoint();
}

void CheckpointManager::RecordCheckpoint() {
  auto record = std::make_shared<CheckpointRecord>();
  if (TrackRunner* runner = Runner.get()) {
    record->Spline = runner->Spline;
    record->TrackPosition = runner->TrackPosition;
  }
  Transform* anchor = transform()->parent();
  // The runner moves the parent anchor while the craft shifts beneath it, so the anchor's position
  // is stored; RespawnAt hands it back to the runner. The rotation is the craft's own.
  record->Position = anchor ? anchor->position() : transform()->position();
  record->Rotation = transform()->rotation();
  if (Camera) record->CameraPoint = Camera->CameraPoint();
  if (RunStats* stats = RunStats::Instance()) {
    record->RunTime = stats->RunTime();
    record->ItemCount = stats->ItemCount();
  }
  // Without a main camera FarClip stays 0, which RespawnAt takes as nothing recorded.
  if (trackway::Camera* main = trackway::Camera::main()) record->FarClip = main->farClipPlane();
  LastRecord = record;
  if (!FirstRecord) FirstRecord = record;
  Records.push_back(record);
}

void CheckpointManager::ArmRespawn() {
  Held = true;
  Armed = true;
  HoldTimer = kHoldStart;
}

void CheckpointManager::OnCrash() {
  CraftController* craft = Craft.get();
  if (WreckTemplate) {
    if (GameObject* wreck = Object::Instantiate(WreckTemplate.get())) {
      wreck->transform()->setPosition(craft ? craft->transform()->position() : transform()->position());
      wreck->SetActive(true);
      if (auto* pieces = wreck->GetComponent<BreakApart>()) pieces->Explode();
    }
  }
  if (craft) craft->Wreck();

  GameState* state = GameState::Instance();
  RunStats* stats = RunStats::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  const auto level = levels ? levels->CurrentLevel() : nullptr;
  if (level && (level->DistanceLevel || level->ObjectiveLevel)) {
    // A crash ends a distance or objective run; on a closed spline the stopped runner evaluates it.
    if (stats) stats->SetCrashCount(SaturatingAdd(stats->CrashCount(), 1));
    if (state) state->SetState(GameState::kRunOver);
    if (Runner) Runner->StopRun();
  } else {
    GameFlowManager* flow = GameFlowManager::Instance();
    // A missing flow manager counts as not being in scene A, so the crash still costs a life.
    if (!(flow && flow->SceneAActive)) {
      if (LivesCounter* lives = LivesCounter::Instance()) lives->AddLife(false);
      if (stats) stats->SetCrashCount(SaturatingAdd(stats->CrashCount(), 1));
    }
    if (state) state->SetState(GameState::kCrashed);
  }

  PunchCamera();
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetCrashes(SaturatingAdd(progress->GetCrashes(), 1));
  // The player is often still steering at the moment of a crash. Held keeps that same press from
  // being taken as the request to respawn.
  Held = true;
  Armed = true;
  HoldTimer = kHoldStart;
}

void CheckpointManager::PunchCamera() {
  if (!Camera) return;
  Transform* view = Camera->transform();
  TweenParms parms;
  // The distance is added to the present position: a rig at x 10 is punched toward x 12.
  parms.Prop(flow_config::kCameraPunchProperty, view->position() + Vector3(kCameraPunchDistance, 0.0f, 0.0f))
      .SetEase(EaseType::Linear, kCameraPunchAmplitude, kCameraPunchPeriod)
      .SetUpdateType(UpdateType::TimeScaleIndependentUpdate);
  TweenManager::Punch(view, kCameraPunchSeconds, parms);
}

void CheckpointManager::Respawn() {
  if (!FirstRecord) return;
  if (Craft) Craft->ResetForRespawn();
  GameState* state = GameState::Instance();
  // With records A, B, C and the game ready, C is dropped and B becomes the last; the next such
  // respawn drops B and leaves A, which then stays because fewer than two remain. After a crash
  // the state is not ready, so the last checkpoint is used as it is.
  if (state && state->State == GameState::kReady && Records.size() >= 2) {
    // Already standing at a checkpoint: each further respawn steps one checkpoint back.
    std::erase(Records, LastRecord);
    if (!Records.empty()) LastRecord = Records.back();
  }
  RespawnAt(LastRecord, false);
  // Passed after the step back above, so going back as far as the first record also resets the
  // objects that are not pickups.
  ResetTrackObjects(true, LastRecord != FirstRecord);
}

void CheckpointManager::Restart() {
  if (!FirstRecord) return;
  if (Craft) Craft->ResetForRespawn();
  RespawnAt(FirstRecord, true);
  LastRecord = FirstRecord;
  Records.clear();
  ResetTrackObjects(false, false);
  // Must follow RespawnAt, which writes the record's item count into the run stats.
  if (RunStats* stats = RunStats::Instance()) stats->ClearItems();
}

void CheckpointManager::RespawnAt(const std::shared_ptr<CheckpointRecord>& record, bool snap) {
  if (!record) return;
  GameState* state = GameState::Instance();
  // FollowCamera::FixedUpdate waits for this state and turns it into ready, for a restart as well
  // as a respawn.
  if (state) state->SetState(GameState::kRespawning);
  // Disarmed until the next crash or ArmRespawn call; otherwise a further steer would be taken as
  // another respawn request.
  Armed = false;

  // The position is local to the runner's anchor, so the craft returns to the middle at the
  // respawn height, whatever sideways offset it had. The rotation below is a world rotation.
  transform()->setLocalPosition(Vector3(0.0f, state ? state->RespawnHeight : 0.5f, 0.0f));
  transform()->setRotation(record->Rotation);
  if (TrackRunner* runner = Runner.get()) {
    runner->SetTrackPosition(record->TrackPosition);
    runner->Spline = record->Spline;
    runner->PlaceAt(record->Position);
  }
  if (Craft) Craft->EaseTrackOffset(kOffsetSnapRate);
  if (RunController* rc = RunController::Instance()) {
    // Clears the steer that asked for the respawn, so that the flags do not carry it over into the
    // new attempt.
    rc->SetLeftPressed(false);
    rc->SetRightPressed(false);
  }
  if (RunStats* stats = RunStats::Instance()) {
    stats->SetRunTime(record->RunTime);
    stats->SetItemCountDirect(record->ItemCount);
  }
  if (trackway::Camera* main = trackway::Camera::main(); main && record->FarClip > 0.0f)
    main->setFarClipPlane(record->FarClip);
  if (Camera) Camera->ApplyCameraPoint(snap, record->CameraPoint.get());
}

void CheckpointManager::ResetTrackObjects(bool pickupsKeep, bool othersKeep) {
  // A reset may create or remove objects: the list is taken first and each object asked only while it lives.
  std::vector<Ref<TrackObject>> objects;
  for (TrackObject* object : Object::FindObjectsOfType<TrackObject>()) objects.emplace_back(object);
  for (const Ref<TrackObject>& object : objects)
    if (TrackObject* o = object.get()) o->ResetState(dynamic_cast<Pickup*>(o) ? pickupsKeep : othersKeep);
}

}  // namespace trackway
