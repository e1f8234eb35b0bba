/*
 * Registers the panel on waking; without a flow manager it stays unregistered.
 */
#include "ui/screen_panel.h"

#include "flow/game_flow_manager.h"

namespace trackway {

void ScreenPanel::Awake() {
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->RegisterPanel(this);
}

}  // namespace trackway
