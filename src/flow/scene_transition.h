#pragma once
// The move from one scene to another with the transition in between. So far only the start that the
// scene-exit pickup calls, which remembers its target; the timed load and the panel switch come with the
// transition's own work.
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
