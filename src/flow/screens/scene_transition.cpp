/*
 * Moves into another scene in three phases that Update works through after Begin: a wait while the
 * screen fades, an additive load followed by a search for the root, and a hold with the root
 * hidden. IsActive gates the whole sequence, LoadStarted and SceneRoot mark the phase, and Timer
 * is reused by the wait and the hold.
 */
#include "flow/screens/scene_transition.h"

#include "flow/flow_config.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "ui/menu/panel_base.h"

namespace trackway {

void SceneTransition::Begin(const std::string& sceneName) {
  if (LevelDatabase* levels = LevelDatabase::Instance(); levels && levels->IsLoading()) return;
  if (IsActive) return;
  TargetScene = sceneName;
  IsActive = true;
  LoadStarted = false;
  Timer = 0.0f;
  RootWait = 0.0f;
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->TransitionOut();
}

void SceneTransition::Update() {
  if (!IsActive) return;
  const float step = Time::fixedDeltaTime();
  if (!LoadStarted) {
    Timer += step;
    // With a fixed step of 0.02 this takes about 70 updates, whatever the frame rate.
    if (Timer > kWaitTime) {
      Timer = 0.0f;
      LoadStarted = true;
      SceneManager::LoadScene(TargetScene, LoadSceneMode::Additive);
    }
    return;
  }
  if (!SceneRoot) {
    if (GameObject* root = GameObject::Find(TargetScene)) {
      SceneRoot = root;
      root->SetActive(false);
      Timer = kHoldTime;
      return;
    }
    // The search is limited in unscaled real time, so a slowed or paused game cannot stretch it.
    RootWait += Time::unscaledDeltaTime();
    if (RootWait > flow_config::kSceneRootTimeout) {
      Debug::LogError("Scene transition: the root '{}' did not appear within {} s; back to the main menu",
                      TargetScene, flow_config::kSceneRootTimeout);
      IsActive = false;
      LoadStarted = false;
      if (GameFlowManager* flow = GameFlowManager::Instance()) {
        flow->TransitionIn();
        flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
      }
    }
    return;
  }
  Timer -= step;
  if (Timer >= 0.0f) return;
  if (GameFlowManager* flow = GameFlowManager::Instance())
    flow->ShowPanel(GameFlowManager::kOverlayPanel, false);
  // The state is cleared before the root is activated, so code that runs on activation sees the
  // transition as finished and can begin another.
  IsActive = false;
  GameObject* root = SceneRoot.get();
  SceneRoot = nullptr;
  root->SetActive(true);
  if (auto* panel = root->GetComponent<PanelBase>()) panel->SetVisible(true);
}

}  // namespace trackway
