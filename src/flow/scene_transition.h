#pragma once
// The move from one scene to another: the start that the scene-exit pickup calls, which remembers its
// target. No scene is loaded and no panel switched.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class SceneTransition : public MonoBehaviour {
  TRACKWAY_COMPONENT(SceneTransition, MonoBehaviour)

 public:
  static SceneTransition* Instance() { return instance_.get(); }

  std::string TargetScene;
  bool IsActive = false;

  // Starts the move to the scene; a second start during a transition is ignored.
  void Begin(const std::string& sceneName) {
    if (IsActive) return;
    TargetScene = sceneName;
    IsActive = true;
  }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<SceneTransition> instance_;
};

}  // namespace trackway
