/*
 * Runs one message from display to closing. Show copies the message, starts the typewriter and
 * sets closeTimer; FixedUpdate counts that timer down once typing has ended. The same timer serves
 * two phases, told apart by the closing flag: first the reading time, then the length of the hide
 * state, after which Close removes the panel.
 */
#include "ui/hud/message_screen.h"

#include "flow/device_settings.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/hud/typewriter_text.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void MessageScreen::Reflect(Fields& f) {
  Super::Reflect(f);
  f("typewriter", typewriter);
  f("messageText", messageText);
  f("textRoot", textRoot);
}

void MessageScreen::Awake() {
  // Set before the base Awake, so that the base class already finds id 9.
  panelId = kPanelId;
  Super::Awake();
  showSound = GetComponent<AudioSource>();
  animator = GetComponent<trackway::Animator>();
  if (refused()) return;
  if (sceneRoot) sceneRoot->SetActive(Application::loadedLevelName() == ui_config::kMessageScreenHomeScene);
  gameObject()->SetActive(true);
}

void MessageScreen::Start() {
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->AltLayout() && textRoot)
    textRoot->setPosition(textRoot->position() - Vector3(0.0f, kAltLayoutDrop, 0.0f));
}

void MessageScreen::Play(const char* state) {
  if (animator) animator->Play(state);
}

void MessageScreen::Show(const TutorialTrigger::Message& message) {
  // A copy, so OneTimeHint can reuse its message object for the next page.
  shown_ = message;
  // The fixed key brings the current language's font; its text is replaced at once.
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance()) {
    if (messageText) texts->SetText(messageText.get(), ui_config::kMessageFontKey);
    if (typewriter && typewriter->textTarget)
      texts->SetText(typewriter->textTarget.get(), ui_config::kMessageFontKey);
  }
  if (messageText) messageText->setText(message.text);
  // Pages 0 and 1 get the delay of 1 second, page 2 and later 0.35.
  if (typewriter) typewriter->SetText(message.text, message.page <= 1 ? kFirstPageDelay : kLaterPageDelay);
  closeTimer = kShowTime;
  // Without this a message shown during the hide phase of the one before would close without its
  // own reading time.
  closing = false;
  Play(ui_config::kMessageShowState);
  if (showSound) showSound->Play();
}

bool MessageScreen::IsShowing() const { return closeTimer > 0.0f || (typewriter && !typewriter->IsIdle()); }

void MessageScreen::FixedUpdate() {
  // The timer stands still while text is being typed, so long messages get the full 3.5 seconds
  // too.
  if (!(closeTimer > 0.0f) || (typewriter && !typewriter->IsIdle())) return;
  closeTimer -= Time::fixedDeltaTime();
  if (closeTimer > 0.0f) return;
  if (closing) {
    Close();
    return;
  }
  Play(ui_config::kMessageHideState);
  // Set again in the same step in which it ran out, so IsShowing stays true through the hide
  // phase.
  closeTimer = kHideTime;
  closing = true;
}

void MessageScreen::Close() {
  closeTimer = 0.0f;
  closing = false;
  GameFlowManager* flow = GameFlowManager::Instance();
  if (flow) flow->CloseTopPanel();
  if (typewriter) typewriter->Stop();
  Play(ui_config::kMessageClosedState);
  // Only a message that hid the running group brings it back: a hint in the crash or continue state leaves
  // the running controls hidden.
  const bool hid = shown_.hidHud;
  // Cleared so that a second Close does not bring the running group back again.
  shown_.hidHud = false;
  if (hid && flow && flow->CurrentPanel == GameFlowManager::kGamePanel)
    if (GameObject* running = TutorialTrigger::RunningGroup()) running->SetActive(true);
}

}  // namespace trackway
