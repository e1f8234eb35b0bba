#include "ui/tutorial_trigger.h"

#include "flow/game_flow_manager.h"
#include "flow/run_controller.h"
#include "ui/localized_text_manager.h"
#include "ui/message_screen.h"

namespace trackway {

bool TutorialTrigger::ShowMessage(TutorialTrigger* hint, Message& message) {
  GameFlowManager* flow = GameFlowManager::Instance();
  auto* screen = flow ? dynamic_cast<MessageScreen*>(flow->GetPanel(MessageScreen::kPanelId)) : nullptr;
  message.screen = screen;
  // With no screen to show it on, hiding the HUD would leave nothing to bring it back.
  if (!screen) return message.hidHud;
  if (RunController* rc = RunController::Instance(); rc && rc->gameObject()->activeSelf()) {
    rc->gameObject()->SetActive(false);
    message.hidHud = true;
  }
  if (hint) message.text = hint->textKey.empty() ? hint->text : LocalizedTextManager::TextFor(hint->textKey);
  screen->Show(message);
  return message.hidHud;
}

}  // namespace trackway
