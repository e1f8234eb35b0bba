#include "track/hazards/hazard.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/saturating.h"
#include "platform/physics/collider.h"
#include "track/hazards/hazard_hud.h"
#include "track/track_config.h"

namespace trackway {

void HazardTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Kind", Kind);
  f("GizmoColor", gizmoColor_);
}

void HazardTrigger::OnTriggerEnter(Collider* other) {
  if (!armed_ || !other || !other->CompareTag(track_config::kPlayerTag)) return;
  GameState* state = GameState::Instance();
  if (!state || state->State != GameState::kRunning) return;
  // The craft's checkpoint manager sits above the collider that touched us (on its parent, or on the
  // collider's own object when the craft carries the collider itself).
  Transform* parent = other->transform()->parent();
  CheckpointManager* checkpoints = parent ? parent->GetComponent<CheckpointManager>() : nullptr;
  if (!checkpoints) checkpoints = other->GetComponentInParent<CheckpointManager>();
  if (!checkpoints) return;
  CraftController* craft = checkpoints->Craft.get();
  if (craft && craft->HitTime > 0.0f) return;  // still recovering from a hit
  if (Kind != kUnshieldable) {
    if (HazardHud* hud = HazardHud::Current(); hud && hud->TakeShield()) {
      if (craft) craft->Hit();
      return;
    }
    if (Kind == kCounted)
      if (RunStats* stats = RunStats::Instance()) stats->SetHazardHits(SaturatingAdd(stats->HazardHits(), 1));
  }
  checkpoints->OnCrash();
}

}  // namespace trackway
