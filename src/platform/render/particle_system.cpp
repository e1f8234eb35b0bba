/*
 * Keeps a particle system's play state, clock and emission counts, and stores the array of live
 * particles. NoteActivity turns changes of activity into Play and Stop, and Advance moves the
 * clock and the rate count while playing. Emission by rate only adds to rateEmission_; particles
 * enter the array through Emit, SetParticles or ExchangeParticles.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/render/render_system.h"

namespace trackway {

ParticleSystem::ParticleSystem() {
  // The system found here is remembered for the destructor; without one, the component works
  // unregistered.
  system_ = RenderSystem::Of(Engine::CurrentOrNull());
  if (system_) system_->Register(this);
}

ParticleSystem::~ParticleSystem() {
  if (system_) system_->Unregister(this);
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) {
    // Only a stopped system rewinds; a paused one resumes at its time and a playing one carries
    // on.
    if (!ps.playing_ && !ps.paused_) ps.time_ = 0.0f;
    ps.playing_ = true;
    ps.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.paused_ = false;
    ps.time_ = 0.0f;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) {
    if (!ps.playing_) return;
    ps.playing_ = false;
    ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) {
    ps.emittedByCalls_ = 0;
    ps.rateEmission_ = 0.0;
    ps.particles_.clear();
  });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // Saturates instead of overflowing: with 2147483640 already counted, adding 10 compares against
  // 2147483637 and gives 2147483647.
  emittedByCalls_ = emittedByCalls_ > 2147483647 - count ? 2147483647 : emittedByCalls_ + count;
  Particle p;
  p.startSize = startSize_;
  p.startLifetime = startLifetime_;
  p.remainingLifetime = startLifetime_;
  particles_.insert(particles_.end(), static_cast<size_t>(count), p);
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
  if (!out || size <= 0) return 0;
  const int n = std::min(size, particleCount());
  std::copy(particles_.begin(), particles_.begin() + n, out);
  return n;
}

void ParticleSystem::SetParticles(const Particle* p, int size) {
  if (!p || size <= 0) {
    particles_.clear();
    return;
  }
  // p must not point into particles_, since assign requires a source range outside the vector it
  // replaces.
  particles_.assign(p, p + size);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& p, int size) {
  SetParticles(p.data(), std::min(size, static_cast<int>(p.size())));
}

void ParticleSystem::setEmissionRate(float perSecond) {
  emissionRate_ = std::isfinite(perSecond) && perSecond > 0.0f ? perSecond : 0.0f;
}

void ParticleSystem::setDuration(float seconds) {
  // The floor of 0.05 also stands in for NaN and infinity, and keeps the divisor of fmod in
  // Advance above zero.
  duration_ = std::isfinite(seconds) && seconds > 0.05f ? seconds : 0.05f;
}

int ParticleSystem::emittedByRate() const { return Mathf::SaturateToInt(std::floor(rateEmission_)); }

void ParticleSystem::Reflect(Fields& f) {
  Super::Reflect(f);
  f("playOnAwake", playOnAwake_);
  f("loop", loop_);
  f("duration", duration_);
  f("enableEmission", enableEmission_);
  f("emissionRate", emissionRate_);
  f("startSize", startSize_);
  f("startLifetime", startLifetime_);
  f("simulationSpace", simulationSpace_);
  // Reading writes the fields directly, so the loaded values go through the setters to get the
  // same limits.
  if (f.reading()) {
    setEmissionRate(emissionRate_);
    setDuration(duration_);
  }
}

// Acts only when the activity changes, and on this system alone. Stop rewinds the clock but leaves
// the particles in the array.
void ParticleSystem::NoteActivity(bool active) {
  if (active && !wasActive_ && playOnAwake_) Play(false);
  if (!active && wasActive_) Stop(false);
  wasActive_ = active;
}

void ParticleSystem::Advance(float dt) {
  // The negated comparison rejects a NaN dt as well as zero and negative ones.
  if (!playing_ || !(dt > 0.0f)) return;
  time_ += dt;
  if (enableEmission_) rateEmission_ += static_cast<double>(emissionRate_) * dt;
  if (time_ >= duration_) {
    // Looping keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2. Without
    // looping the system ends stopped, its time held at 5.
    if (loop_) {
      time_ = std::fmod(time_, duration_);
    } else {
      playing_ = false;
      time_ = duration_;
    }
  }
}

}  // namespace trackway

namespace trackway {

void ParticleSystemRenderer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("renderMode", renderMode_);
}

}  // namespace trackway
