#pragma once
// The base of full-screen panels: the panel id under which it registers with the flow manager when it wakes.
// Panels have no fog, scene roots or content.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ScreenPanel : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenPanel, MonoBehaviour)

 public:
  int panelId = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("panelId", panelId);
  }
  // Registers under panelId when a flow manager exists; subclasses set their id before calling it.
  void Awake() override;
};

}  // namespace trackway
