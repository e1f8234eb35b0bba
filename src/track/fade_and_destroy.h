#pragma once
// An effect that, on request, stops its particles and removes itself: the request the rider makes. The
// particles stop and the object goes at once (without a fade).
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/particle_system.h"

namespace trackway {

class FadeAndDestroy : public MonoBehaviour {
  TRACKWAY_COMPONENT(FadeAndDestroy, MonoBehaviour)

 public:
  bool Fading = false;

  void BeginFade() {
    if (Fading) return;
    Fading = true;
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->setEmissionRate(0.0f);
    Object::Destroy(gameObject());
  }
};

}  // namespace trackway
