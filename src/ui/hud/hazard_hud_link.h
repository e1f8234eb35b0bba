#pragma once
// The HUD's answer to the hazards: the shield icons of the run controller's life-icon row, the one-time
// hints and the dialogue sequence.
#include "track/hazards/hazard_hud.h"

namespace trackway {

class HazardHudLink : public HazardHud {
 public:
  bool TakeShield() override;
  void ShowHint(MonoBehaviour& hint, float delay) override;
  MonoBehaviour* FindDialogue() override;
  void SetDialogueStage(MonoBehaviour& dialogue) override;

  // Installs the one answer the game uses.
  static void InstallShared();
};

}  // namespace trackway
