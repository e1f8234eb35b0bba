/*
 * Carries the hazards' HUD requests to the run's life icons, the one-time hints and the dialogue.
 * InstallShared registers the one link object with HazardHud.
 */
#include "ui/hud/hazard_hud_link.h"

#include "flow/run/run_controller.h"
#include "platform/core/engine.h"
#include "ui/hud/dialogue_sequence.h"
#include "ui/hud/life_icon_row.h"
#include "ui/hud/one_time_hint.h"

namespace trackway {

bool HazardHudLink::TakeShield() {
  RunController* run = RunController::Instance();
  LifeIconRow* shields = run ? run->LifeIcons.get() : nullptr;
  // False tells the caller that no icon was spent, whether the run, the row or a shown icon is
  // lacking.
  if (!shields || !shields->AnyShown()) return false;
  shields->RemoveOne();
  return true;
}

void HazardHudLink::ShowHint(MonoBehaviour& hint, float delay) {
  // A behaviour of another type is ignored.
  if (auto* oneTime = dynamic_cast<OneTimeHint*>(&hint)) oneTime->ShouldShow(delay);
}

MonoBehaviour* HazardHudLink::FindDialogue() { return Object::FindObjectOfType<DialogueSequence>(); }

void HazardHudLink::SetDialogueStage(MonoBehaviour& dialogue) {
  if (auto* sequence = dynamic_cast<DialogueSequence*>(&dialogue)) sequence->SetAnimatorStage();
}

void HazardHudLink::InstallShared() {
  // The static object outlives the call, so the installed pointer stays valid, and a repeated call
  // installs the same link.
  static HazardHudLink link;
  HazardHud::Install(&link);
}

}  // namespace trackway
