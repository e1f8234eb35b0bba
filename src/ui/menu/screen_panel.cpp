/*
 * Gives full-screen panels their wake-up steps, fog and control locking. A subclass sets its id,
 * calls the base Awake, then OpenInHomeScene, which relies on the refusal flag that Awake leaves
 * behind.
 */
#include "ui/menu/screen_panel.h"

#include "flow/screens/game_flow_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/ui/selectable.h"
#include "track/triggers/fog_settings.h"
#include "ui/menu/panel_base.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

void SetControlsUsable(GameObject* root, bool usable) {
  if (!root) return;
  // Inactive objects are searched too, or unlocking could not find the named objects that locking
  // had deactivated.
  for (Selectable* s : root->GetComponentsInChildren<Selectable>(true)) {
    s->setInteractable(usable);
    if (s->gameObject()->name() == ui_config::kLockHiddenObjectName) s->gameObject()->SetActive(usable);
  }
}

}  // namespace

void ScreenPanel::Awake() {
  fogSettings = GetComponent<FogSettings>();
  gameObject()->SetActive(false);
  if (GameFlowManager* flow = GameFlowManager::Instance()) {
    if (!flow->RegisterPanel(this)) {
      refused_ = true;
      return;
    }
  }
  // Reached only when the id was accepted or no flow manager exists; a refused panel has returned
  // and goes with its scene.
  Object::DontDestroyOnLoad(gameObject());
}

void ScreenPanel::OpenInHomeScene(const std::string& homeScene) {
  if (refused_) return;
  const bool home = Application::loadedLevelName() == homeScene;
  // Switched before the panel, so the scene objects are already active when the panel's OnEnable
  // runs.
  if (sceneRoot) sceneRoot->SetActive(home);
  if (home) gameObject()->SetActive(true);
}

void ScreenPanel::ApplyFog() {
  if (applyFog && fogSettings) fogSettings->Apply();
}

void ScreenPanel::LockControls(GameObject* root) {
  if (!root) return;
  if (PanelBase* panel = root->GetComponent<PanelBase>()) panel->SetVisible(false);
  SetControlsUsable(root, false);
}

void ScreenPanel::UnlockControls(GameObject* root) { SetControlsUsable(root, true); }

}  // namespace trackway
