#pragma once
// Scene scripts that emit on a clock: volumes at every listed transform each interval, and the whole
// particle count spread evenly over a duration.
#include <vector>

#include "particles/particle_input_emitters.h"
#include "platform/core/coroutine.h"

namespace trackway {

class TimedParticleEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(TimedParticleEmitter, ParticleDriver)

 public:
  int count = 1;
  float interval = 0.1f;
  Color32 color{255, 255, 255, 255};
  Vector3 positionMin, positionMax, velocityMin, velocityMax;
  std::vector<Ref<Transform>> transforms;
  float lastTime = 0.0f;

  void Reflect(Fields& f) override;
  void Update() override;
};

class ParticleBurstSequence : public ParticleDriver {
  TRACKWAY_COMPONENT(ParticleBurstSequence, ParticleDriver)

 public:
  float duration = 5.0f;
  Vector3 position;
  Vector3 velocityMin{-1.0f, -1.0f, -1.0f};
  Vector3 velocityMax{1.0f, 1.0f, 1.0f};
  Color32 color{255, 255, 255, 255};
  // Particles emitted by the running sequence.
  int emitted = 0;

  void Reflect(Fields& f) override;
  void Start() override;

 private:
  Coroutine ParticleBurstSequenceStarter();
  Coroutine ParticleBurstSequenceRoutine();
};

}  // namespace trackway
