#pragma once
// The small HUD pieces: the options popup with its mode value, the groups that the HUD layout switches, the
// pause panel's objective-info sub-panels and the two markers of start-hint objects (with the headers of the
// HUD's layout, popup texts and one-time hints).
#include <string>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/one_time_hint.h"
#include "ui/hud/popup_text.h"
#include "ui/menu/panel_base.h"

namespace trackway {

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
  // The kinds the pause panel shows: one on distance and objective levels, one on objective levels that are
  // not distance levels.
  static constexpr int kKindDistanceOrObjective = 4;
  static constexpr int kKindObjectiveOnly = 3;

  int ObjectiveKind = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("ObjectiveKind", ObjectiveKind);
  }
};

// Objects of start hints: shown while the start hints are on (HintShowMarker) or off (HintHideMarker).
class HintShowMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(HintShowMarker, MonoBehaviour)
};
class HintHideMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(HintHideMarker, MonoBehaviour)
};

}  // namespace trackway
