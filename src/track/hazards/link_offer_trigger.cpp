/*
 * Offers the parent obstacle to the craft as a link target while the craft is inside the trigger,
 * and withdraws the offer on leaving unless the link was taken up. The level's shared marker is
 * shown and reset along with it.
 */
#include "track/hazards/link_offer_trigger.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

namespace {

LinkMarker* LevelMarker() {
  GameState* state = GameState::Instance();
  return state ? state->LinkMarker.get() : nullptr;
}

}  // namespace

void LinkOfferTrigger::Awake() {
  Craft = Object::FindObjectOfType<CraftController>();
  Transform* parent = transform()->parent();
  Target = parent ? parent->GetComponent<LinkObstacle>() : nullptr;
}

void LinkOfferTrigger::OnTriggerEnter(Collider* other) {
  GameState* state = GameState::Instance();
  CraftController* craft = Craft.get();
  if (!IsPlayer(other) || !state || state->State != GameState::kRunning || !craft) return;
  // A repeated entry must not call ShowAt again, which would hide the visual and draw new
  // amplitudes.
  if (craft->LinkTarget.get() == Target.get()) return;
  if (LinkMarker* marker = LevelMarker()) marker->ShowAt(transform()->parent());
  craft->SetLinkTarget(Target.get(), false);
}

void LinkOfferTrigger::OnTriggerExit(Collider* other) {
  CraftController* craft = Craft.get();
  if (!IsPlayer(other) || !craft) return;
  // An active link outlives this trigger; the obstacle ends it when it breaks or is passed.
  if (craft->LinkTarget.get() != Target.get() || craft->ActiveLink.get() == Target.get()) return;
  craft->SetLinkTarget(nullptr, false);
  if (LinkMarker* marker = LevelMarker()) marker->ResetState(false);
}

}  // namespace trackway
