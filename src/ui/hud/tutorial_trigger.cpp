#include "ui/hud/tutorial_trigger.h"

#include "flow/run/run_controller.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/storage/player_prefs.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/message_screen.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void TutorialTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("gizmoColour", gizmoColour);
  f("text", text);
  f("textKey", textKey);
  f("alwaysShow", alwaysShow);
}

void TutorialTrigger::Start() {
  prefsKey = textKey.empty() ? text : textKey;
  triggerCollider = GetComponent<Collider>();
}

void TutorialTrigger::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag(ui_config::kTutorialPlayerTag)) return;
  // The trigger fires once: its collider goes off with the first entry.
  if (triggerCollider && !triggerCollider->enabled()) return;
  Show(this);
  if (triggerCollider) triggerCollider->setEnabled(false);
}

void TutorialTrigger::MarkSeen() {
  PlayerPrefs::SetInt(prefsKey, 1);
  PlayerPrefs::Save();
}

GameObject* TutorialTrigger::RunningGroup() {
  RunController* rc = RunController::Instance();
  HudModeLayout* layout = rc ? rc->HudLayout.get() : nullptr;
  return layout ? layout->runningGroup.get() : nullptr;
}

bool TutorialTrigger::Show(TutorialTrigger* trigger) {
  Message message(1, 1);
  return ShowMessage(trigger, message);
}

bool TutorialTrigger::ShowMessage(TutorialTrigger* trigger, Message& message) {
  GameFlowManager* flow = GameFlowManager::Instance();
  auto* screen = flow ? dynamic_cast<MessageScreen*>(flow->GetPanel(MessageScreen::kPanelId)) : nullptr;
  message.screen = screen;
  // With no screen to show it on, hiding the HUD would leave nothing to bring it back.
  if (!screen) return false;
  // A message that takes over the screen from one that hid the running group brings the group back in its
  // turn; otherwise only what this showing hides is its own.
  message.hidHud = screen->HidRunningGroup();
  if (GameObject* running = RunningGroup(); running && running->activeSelf()) {
    running->SetActive(false);
    message.hidHud = true;
  }
  if (trigger)
    message.text = trigger->textKey.empty() ? trigger->text : LocalizedTextManager::TextFor(trigger->textKey);
  screen->Show(message);
  return message.hidHud;
}

}  // namespace trackway
