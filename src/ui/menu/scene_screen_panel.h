#pragma once
// The full-screen panel (id 7) of a scene that needs nothing but its content: shown, it shows its content
// and applies its fog settings.
#include "ui/menu/screen_panel.h"

namespace trackway {

class SceneScreenPanel : public ScreenPanel {
  TRACKWAY_COMPONENT(SceneScreenPanel, ScreenPanel)

 public:
  static constexpr int kPanelId = 7;

  Ref<GameObject> content;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("content", content);
  }
  void Awake() override;
  void OnEnable() override;
};

}  // namespace trackway
