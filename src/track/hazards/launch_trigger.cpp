/*
 * Launches a touching craft, or uses up a partner pad; Used blocks further touches until
 * FixedUpdate has run the cooldown out, so a craft staying on the pad is not launched every step.
 */
#include "track/hazards/launch_trigger.h"

#include "flow/flow_config.h"
#include "platform/core/time.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

void LaunchTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("BlockPartner", BlockPartner);
  f("Partner", Partner);
}

void LaunchTrigger::Block() {
  UseUp();
  if (BlockPartner && Partner) Partner->UseUp();
}

void LaunchTrigger::FixedUpdate() {
  if (!(Cooldown > 0.0f)) return;
  Cooldown -= Time::fixedDeltaTime();
  if (Cooldown < 0.0f) Used = false;
}

void LaunchTrigger::Touch(Collider* other) {
  if (Used || !IsPlayer(other)) return;
  if (BlockPartner) {
    // A blocking pad without a partner does nothing.
    if (Partner) Partner->UseUp();
    return;
  }
  UseUp();
  CraftController* craft = CraftOfCollider(other);
  if (!craft || craft->CraftState == CraftController::kInAir) return;
  // The tag is set first so that the launch starts from a jump surface.
  craft->SurfaceTag = flow_config::kJumpTag;
  craft->Launch();
}

}  // namespace trackway
