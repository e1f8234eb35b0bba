#pragma once
// An attacker that lives under a trap pickup: the pickup arms it (or releases it). It holds what the pickups
// call, its Animator and the arming; it does not strike.
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class StrikeTrap : public MonoBehaviour {
  TRACKWAY_COMPONENT(StrikeTrap, MonoBehaviour)

 public:
  Ref<trackway::Animator> Animator;
  bool Armed = false;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Animator", Animator);
  }

  // Called by the trap-arming pickup when the craft collects it.
  void Arm() { Armed = true; }
};

}  // namespace trackway
