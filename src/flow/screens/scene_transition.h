#pragma once
// The move into a further scene without a level load: the audio and the screen fade out, the target scene
// is loaded additively, its root (the object named like the scene) is kept hidden for a moment, and then the
// screen flow switches to the overlay state 8 and the root is shown. The scene-exit pickup and the menus
// start it; the menus read whether one runs. The phase timer counts fixed steps, one per update.
//
// A root that has not appeared 30 s after the load began is given up: the transition ends (logged once)
// and the screen returns to the main menu.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class SceneTransition : public MonoBehaviour {
  TRACKWAY_COMPONENT(SceneTransition, MonoBehaviour)

 public:
  // Timer units before the load starts, and the hold of the hidden root.
  static constexpr float kWaitTime = 1.4f;
  static constexpr float kHoldTime = 1.2f;

  static SceneTransition* Instance() { return instance_.get(); }
  static void SetInstance(SceneTransition* transition) { instance_ = transition; }

  bool IsActive = false;
  float Timer = 0.0f;
  Ref<GameObject> SceneRoot;
  // The scene to load; its root object carries the same name.
  std::string TargetScene;
  bool LoadStarted = false;
  // Seconds spent looking for the root since the load began.
  float RootWait = 0.0f;

  void SetIsActive(bool v) { IsActive = v; }

  // Starts the move to the scene: nothing while a level loads or a transition runs.
  void Begin(const std::string& sceneName);

  void Awake() override { SetInstance(this); }
  void Update() override;

 private:
  inline static Ref<SceneTransition> instance_;
};

}  // namespace trackway
