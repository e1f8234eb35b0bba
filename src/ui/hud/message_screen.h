#pragma once
// The panel (id 9) of in-run messages and hints. A message is typed out by the screen's typewriter, stays
// kShowTime seconds once fully typed, then plays the hide state and closes kHideTime seconds later. Closing
// leaves the flow manager's panel stack and, in the game, shows the HUD's running group again when showing
// that message hid it. The panel's object stays active in every scene: its Animator states carry its look.
#include <string>

#include "platform/core/fields.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/menu/screen_panel.h"

namespace trackway {

class Animator;
class AudioSource;
class Text;
class Transform;
class TypewriterText;

class MessageScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(MessageScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 9;
  static constexpr float kShowTime = 3.5f;
  static constexpr float kHideTime = 1.0f;
  // The typing delay of a message's first page and of the later ones.
  static constexpr float kFirstPageDelay = 1.0f;
  static constexpr float kLaterPageDelay = 0.35f;
  static constexpr float kAltLayoutDrop = 20.0f;

  // ---- scene data ----
  Ref<TypewriterText> typewriter;
  Ref<Text> messageText;
  Ref<Transform> textRoot;
  // ---- state ----
  Ref<AudioSource> showSound;
  Ref<trackway::Animator> animator;
  float closeTimer = 0.0f;
  bool closing = false;

  void Reflect(Fields& f) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void Show(const TutorialTrigger::Message& message);
  void Close();
  // A message is being typed or waits to close.
  bool IsShowing() const;
  // The message on the screen hid the HUD's running group (and has not closed).
  bool HidRunningGroup() const { return IsShowing() && shown_.hidHud; }

  const std::string& shownText() const { return shown_.text; }
  int shownPage() const { return shown_.page; }
  int shownPageCount() const { return shown_.pageCount; }

 private:
  void Play(const char* state);

  // The message shown last (its text, page and whether showing it hid the running group).
  TutorialTrigger::Message shown_{0, 0};
};

}  // namespace trackway
