/*
 * Keeps the screen panels by id and stops and restarts the game's clock for a pause. Panels enter
 * through RegisterPanel and are opened through GetPanel, which also records the opening order in
 * PanelStack. PauseGame and ResumeGame work as a pair around IsPaused and rely on GameState to
 * remember which state the pause replaced.
 */
#include "flow/game_flow_manager.h"

#include <algorithm>

#include "flow/flow_config.h"
#include "flow/game_state.h"
#include "flow/run_controller.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "ui/screen_panel.h"

namespace trackway {

GameFlowManager::GameFlowManager() {
  for (size_t i = 0; i < SceneNames.size(); ++i) SceneNames[i] = flow_config::kSceneNames[i];
}

void GameFlowManager::Awake() {
  instance_ = this;
  TweenManager::Init(true, true, true);
  if (Scene* active = SceneManager::GetActiveScene()) {
    SceneAActive = active->name() == flow_config::kBuiltinLevelA;
    SceneBActive = active->name() == flow_config::kBuiltinLevelB;
  }
}

bool GameFlowManager::RegisterPanel(ScreenPanel* panel) {
  if (!panel) return false;
  auto it = Panels.find(panel->panelId);
  // An entry whose reference is empty does not block its id, and registering the same panel twice
  // succeeds.
  if (it != Panels.end() && it->second && it->second.get() != panel) {
    Debug::LogError("panel id {} is registered already; {} is refused", panel->panelId,
                    panel->gameObject()->name());
    return false;
  }
  Panels[panel->panelId] = panel;
  return true;
}

ScreenPanel* GameFlowManager::GetPanel(int id) {
  auto it = Panels.find(id);
  if (it == Panels.end() || !it->second) return nullptr;
  ScreenPanel* panel = it->second.get();
  // Just the top is compared: with 3, 5 on the stack, asking for 3 pushes it again and gives 3, 5,
  // 3.
  if (!PanelStack.empty() && PanelStack.back() == id) return panel;
  PanelStack.push_back(id);
  panel->gameObject()->SetActive(true);
  return panel;
}

void GameFlowManager::PauseGame() {
  if (IsPaused || !InGame) return;
  GameState* state = GameState::Instance();
  if (state && state->State != GameState::kRunning && state->State != GameState::kReady) return;
  if (state) state->SetState(GameState::kPaused);
  IsPaused = true;
  Time::setTimeScale(0.0f);
  if (RunController* rc = RunController::Instance()) rc->RefreshPauseHud();
}

void GameFlowManager::ResumeGame(bool hideCurrent) {
  if (!IsPaused) return;
  if (hideCurrent) {
    auto it = Panels.find(CurrentPanel);
    if (it != Panels.end() && it->second) it->second->gameObject()->SetActive(false);
  }
  IsPaused = false;
  Time::setTimeScale(1.0f);
  // The IsPaused guard above matters here, because RevertState swaps the two codes and a second
  // call would bring the paused state back.
  if (GameState* state = GameState::Instance()) state->RevertState();
}

}  // namespace trackway
