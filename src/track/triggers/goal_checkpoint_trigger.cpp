/*
 * Reacts to the player crossing a gate by ending the run or recording a respawn point, then marks
 * the gate as passed. Awake gathers the components and the rest material that later calls use, and
 * each is tested before use because any may be absent. Entry swaps the look and closes the
 * collider; ResetState undoes this in two stages, depending on keepProgress.
 */
#include "track/triggers/goal_checkpoint_trigger.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_stats.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

void GoalCheckpointTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColor", GizmoColor);
  f("ReachedState", ReachedState);
  f("RestState", RestState);
  f("Kind", Kind);
  f("ReachedMaterial", ReachedMaterial);
  f("Animator", Animator);
}

void GoalCheckpointTrigger::Awake() {
  if (auto* r = GetComponent<trackway::Renderer>()) {
    Renderer = r;
    RestMaterial = r->sharedMaterial();
  }
  Collider = GetComponent<trackway::Collider>();
  if (auto* craft = Object::FindObjectOfType<CraftController>()) Checkpoints = craft->Checkpoints;
  Sound = GetComponent<AudioSource>();
}

// Without an animator the sound is skipped too.
void GoalCheckpointTrigger::PlayReached() {
  if (!Animator) return;
  Animator->Play(ReachedState, -1, 0.0f);
  if (Sound) Sound->Play();
}

void GoalCheckpointTrigger::OnTriggerEnter(trackway::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(track_config::kPlayerTag)) return;
  if (Kind == kFinish) {
    PlayReached();
    if (RunStats* stats = RunStats::Instance()) stats->EndRun(0.0f);
    GameState* state = GameState::Instance();
    // A run already in the finished state does not enter it a second time.
    if (state && state->State != GameState::kFinished) state->SetState(GameState::kFinished);
    if (Checkpoints) Checkpoints->ArmRespawn();
    if (state) state->MarkHintsSeen();
  } else if (Kind == kCheckpoint) {
    LevelDatabase* levels = LevelDatabase::Instance();
    auto level = levels ? levels->CurrentLevel() : nullptr;
    // With no level database or no current level, the gate counts as one on an ordinary level and
    // still records.
    if (!(level && level->DistanceLevel) && Checkpoints) Checkpoints->RecordCheckpoint();
    PlayReached();
  }
  if (Renderer && ReachedMaterial) Renderer->setSharedMaterial(ReachedMaterial.get());
  // With the collider off, the same gate cannot fire again on a later crossing.
  if (Collider) Collider->setEnabled(false);
}

void GoalCheckpointTrigger::ResetState(bool keepProgress) {
  if (Renderer) Renderer->setSharedMaterial(RestMaterial.get());
  // The material is already back at this point; the animation and the collider stay as passed.
  if (keepProgress) return;
  if (Animator) Animator->Play(RestState, -1, 0.0f);
  if (Kind != kPlainGate && Collider) Collider->setEnabled(true);
}

}  // namespace trackway
