/*
 * Hides its content before the base registers the panel; opening at home then activates the
 * object, and OnEnable shows the content.
 */
#include "ui/menu/scene_screen_panel.h"

#include "ui/ui_config.h"

namespace trackway {

void SceneScreenPanel::Awake() {
  panelId = kPanelId;
  if (content) content->SetActive(false);
  Super::Awake();
  OpenInHomeScene(ui_config::kSceneScreenPanelHomeScene);
}

void SceneScreenPanel::OnEnable() {
  if (content) content->SetActive(true);
  ApplyFog();
}

}  // namespace trackway
