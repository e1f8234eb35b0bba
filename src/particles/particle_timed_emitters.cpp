/*
 * Emits particles as time passes, in two ways. One script checks the clock each frame and fills a
 * box at each listed transform when its interval is over. The other chains two coroutines: the
 * first finds the simulator and waits a frame, the second emits a burst per frame until the
 * system's particleCount is reached.
 */
#include "particles/particle_timed_emitters.h"

#include <algorithm>

#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace trackway {

void TimedParticleEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("count", count);
  f("interval", interval);
  ReflectColor32(f, "color", color);
  f("positionMin", positionMin);
  f("positionMax", positionMax);
  f("velocityMin", velocityMin);
  f("velocityMax", velocityMax);
  f("transforms", transforms);
}

void TimedParticleEmitter::Update() {
  ParticleSimulator* s = system.get();
  // At most one round goes out per frame, and the overshoot is not made up: with interval 0.1 and
  // frames 0.06 apart, rounds come at 0.12 and 0.24.
  if (!s || Time::time() <= lastTime + interval) return;
  // The box corners are offsets from each transform's position, so its rotation and scale have no
  // effect, and count applies to each transform separately.
  for (const auto& ref : transforms)
    if (Transform* t = ref.get())
      s->EmitInVolume(count, t->position() + positionMin, t->position() + positionMax, velocityMin,
                      velocityMax, color);
  lastTime = Time::time();
}

void ParticleBurstSequence::Reflect(Fields& f) {
  Super::Reflect(f);
  f("duration", duration);
  f("position", position);
  f("velocityMin", velocityMin);
  f("velocityMax", velocityMax);
  ReflectColor32(f, "color", color);
}

void ParticleBurstSequence::Start() { StartCoroutine(ParticleBurstSequenceStarter()); }

Coroutine ParticleBurstSequence::ParticleBurstSequenceStarter() {
  system = GetComponent<ParticleSimulator>();
  co_await NextFrame{};
  StartCoroutine(ParticleBurstSequenceRoutine());
}

Coroutine ParticleBurstSequence::ParticleBurstSequenceRoutine() {
  emitted = 0;
  float accumulator = 0.0f;
  while (ParticleSimulator* s = system.get()) {
    // Read again every frame, so a changed particle count moves the end of the sequence.
    const int total = s->particleCount;
    if (emitted >= total) break;
    // With 1000 particles, a duration of 5 and a frame of 0.02 seconds, this adds 4.
    accumulator += static_cast<float>(total) / duration * Time::deltaTime();
    int n = Mathf::RoundToInt(accumulator);
    if (n > 0) {
      // Keeps the last burst within the total: at 998 of 1000, a burst of 4 becomes 2.
      n = std::min(n, total - emitted);
      s->EmitBurst(n, position, velocityMin, velocityMax, color);
      accumulator = 0.0f;
      emitted += n;
    }
    co_await NextFrame{};
  }
}

}  // namespace trackway
