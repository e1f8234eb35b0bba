/*
 * Turns scene events into requests to the flow manager or the scene transition, looked up afresh
 * on each call. A missing manager, panel or transition ends the request without effect.
 */
#include "ui/menu/screen_link.h"

#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_transition.h"
#include "platform/core/scene.h"
#include "ui/menu/start_sequence.h"

namespace trackway {

void ScreenLink::ShowPanel(int id) {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (!flow || !flow->FindPanel(id)) return;
  flow->ShowPanel(id, false);
}

void ScreenLink::PlayMovie(int movieId) {
  GameFlowManager* flow = GameFlowManager::Instance();
  // The cast also rejects a panel of another type registered under the movie screen's id.
  auto* movie = flow ? dynamic_cast<MovieScreen*>(flow->FindPanel(MovieScreen::kPanelId)) : nullptr;
  if (!movie) return;
  // The movie is set before the screen is asked for, so the screen opens with the new choice.
  movie->SetMovie(movieId, cancelable);
  flow->ShowPanel(MovieScreen::kPanelId, false);
}

void ScreenLink::EnterScene() {
  SceneTransition* transition = SceneTransition::Instance();
  if (!transition || sceneName.empty() || transition->IsActive) return;
  // A copy left from an earlier visit goes first: its objects would take the taps meant for the new one.
  if (SceneManager::GetSceneByName(sceneName)) SceneManager::UnloadSceneAsync(sceneName);
  transition->Begin(sceneName);
}

bool ScreenLink::OnMessage(const std::string& name, const std::any& arg) {
  const int* value = std::any_cast<int>(&arg);
  if (name == "ShowPanel") {
    // The event counts as handled even when its argument is not an int; nothing happens then.
    if (value) ShowPanel(*value);
    return true;
  }
  if (name == "PlayMovie") {
    if (value) PlayMovie(*value);
    return true;
  }
  if (name == "EnterScene") {
    EnterScene();
    return true;
  }
  return Super::OnMessage(name, arg);
}

}  // namespace trackway
