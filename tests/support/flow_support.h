#pragma once
// A screen-flow manager for tests of one scene: made on an inactive object whose scene names are cleared
// before it wakes, so that it loads none of the game's start scenes.
#include <string>

#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"

namespace trackway::testing {

inline GameFlowManager* MakeBareFlowManager(const std::string& name = "Flow") {
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  auto* flow = go->AddComponent<GameFlowManager>();
  flow->SceneNames = {};
  go->SetActive(true);
  return flow;
}

}  // namespace trackway::testing
