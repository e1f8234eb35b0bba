#pragma once
// Small components of the level map's objects: an Animator switched between two states, and two markers
// with no behaviour that scene data places (the first marks the markers under price tags).
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;

class AnimatorToggle : public MonoBehaviour {
  TRACKWAY_COMPONENT(AnimatorToggle, MonoBehaviour)

 public:
  Ref<Animator> animator;
  bool on = false;

  // Flips on and plays the on state (when it was off) or the off state.
  void Toggle();
  // Scene events: "Toggle".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;
};

class LevelMapDataComponent : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelMapDataComponent, MonoBehaviour)
};

class NoOpComponentB : public MonoBehaviour {
  TRACKWAY_COMPONENT(NoOpComponentB, MonoBehaviour)

 public:
  void Nothing() {}
};

}  // namespace trackway
