#pragma once
// The small HUD pieces: the popup text of in-run messages, the options popup with its mode value, the groups
// that the HUD layout switches, the pause panel's objective-info sub-panels, the one-time crash hint and the
// two markers of start-hint objects.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"
#include "ui/hud_mode_layout.h"
#include "ui/panel_base.h"

namespace trackway {

// An in-run message: Show writes the text into the label and counts the message.
class PopupText : public MonoBehaviour {
  TRACKWAY_COMPONENT(PopupText, MonoBehaviour)

 public:
  Ref<Text> Label;
  // The text of the last message and the number of messages shown.
  std::string LastText;
  int ShownCount = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Label", Label);
  }
  void Show(const std::string& text) {
    if (Label) Label->setText(text);
    LastText = text;
    ++ShownCount;
  }
};

// The options popup: Show activates its object. While Mode is not kModeResumesGame the resume from the
// options only returns the HUD to running.
class ObjectShower : public MonoBehaviour {
  TRACKWAY_COMPONENT(ObjectShower, MonoBehaviour)

 public:
  static constexpr int kModeResumesGame = 0;

  int Mode = kModeResumesGame;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Mode", Mode);
  }
  void Show() { gameObject()->SetActive(true); }
};

// A HUD group switched by the HUD layout: SetActive switches its own object.
class ObjectSetActive : public MonoBehaviour {
  TRACKWAY_COMPONENT(ObjectSetActive, MonoBehaviour)

 public:
  void SetActive(bool active) { gameObject()->SetActive(active); }
};

// A sub-panel of the pause panel that explains one objective kind.
class ObjectiveInfoPanel : public PanelBase {
  TRACKWAY_COMPONENT(ObjectiveInfoPanel, PanelBase)

 public:
  int ObjectiveKind = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("ObjectiveKind", ObjectiveKind);
  }
};

// A hint offered once per player: the player preference under Key records that it was shown.
class OneTimeHint : public MonoBehaviour {
  TRACKWAY_COMPONENT(OneTimeHint, MonoBehaviour)

 public:
  std::string Key;
  int PageCount = 1;
  bool Showing = false;
  // The delay of the first page of the showing hint.
  float Delay = 0.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Key", Key);
    f("PageCount", PageCount);
  }
  // True while showing; else starts showing a hint not shown before that has a page (and records it).
  bool ShouldShow(float delay);
};

// Objects of start hints: shown while the start hints are on (HintShowMarker) or off (HintHideMarker).
class HintShowMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(HintShowMarker, MonoBehaviour)
};
class HintHideMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(HintHideMarker, MonoBehaviour)
};

}  // namespace trackway
