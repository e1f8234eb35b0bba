#pragma once
// A gate on the level map to another scene: shown once its level is done enough (or always); the first
// press opens it, the second closes it and starts the transition to its scene.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;

class LevelLockDisplay : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelLockDisplay, MonoBehaviour)

 public:
  // A count level opens the gate past this share of its target.
  static constexpr float kOpenShare = 0.4f;

  Ref<GameObject> shownA;
  Ref<GameObject> shownB;
  bool alwaysShown = false;
  std::string levelName;
  std::string sceneName;
  Ref<Animator> animator;
  bool open = false;

  void Refresh();
  void Toggle();
  void Close();

  void OnEnable() override;
  void Start() override;
  void Reflect(Fields& f) override;
};

}  // namespace trackway
