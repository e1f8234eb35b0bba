#pragma once
// The engine's particle system as state: playing, paused or stopped, its emission switch and rate, counts
// of what it emitted, and the array of live particles that a simulation outside it hands in (SetParticles)
// and reads back (GetParticles). It moves no particle itself. A system plays by itself when its object
// becomes active (playOnAwake) and stops when the object is deactivated; a non-looping system stops after
// its duration.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace trackway {

class RenderSystem;

// Where a system's particle positions live: its own transform's space, or the world.
enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1 };

class ParticleSystem : public Component {
  TRACKWAY_COMPONENT(ParticleSystem, Component)

 public:
  // One particle as the renderer draws it.
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startSize = 1.0f;
    float remainingLifetime = 1.0f;
    float startLifetime = 1.0f;
    // Radians about the view axis; the accessors speak degrees.
    float rotationRadians = 0.0f;
    Color32 startColor{255, 255, 255, 255};

    float rotation() const { return rotationRadians * 57.2957795f; }
    void setRotation(float degrees) { rotationRadians = degrees * 0.0174532925f; }
  };

  ParticleSystem();
  ~ParticleSystem() override;

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Playing with emission on.
  bool isEmitting() const { return playing_ && enableEmission_; }
  // Seconds since the system started playing (within its duration when looping).
  float time() const { return time_; }

  // These act on the child systems too unless withChildren is false.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles at once, playing or not: each joins the live array with the start size and
  // lifetime at the origin of the simulation space.
  void Emit(int count);

  // Copies the live particles into out (at most size of them); returns how many were copied.
  int GetParticles(Particle* out, int size) const;
  int GetParticles(std::vector<Particle>& out) const {
    return GetParticles(out.data(), static_cast<int>(out.size()));
  }
  // Replaces the live particles with the first size entries of p (none for size <= 0). Reuses the array's
  // storage, so a push of the same count every frame allocates nothing.
  void SetParticles(const Particle* p, int size);
  void SetParticles(const std::vector<Particle>& p, int size);
  // Replaces the live particles with the array p by exchanging the two: p receives the previous live array
  // (its storage and its particles). Copies and allocates nothing.
  void ExchangeParticles(std::vector<Particle>& p) { particles_.swap(p); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  float startSize() const { return startSize_; }
  void setStartSize(float size) { startSize_ = size; }
  float startLifetime() const { return startLifetime_; }
  void setStartLifetime(float seconds) { startLifetime_ = seconds; }
  ParticleSystemSimulationSpace simulationSpace() const { return simulationSpace_; }
  void setSimulationSpace(ParticleSystemSimulationSpace space) { simulationSpace_ = space; }

  float emissionRate() const { return emissionRate_; }
  void setEmissionRate(float perSecond);
  bool enableEmission() const { return enableEmission_; }
  void setEnableEmission(bool on) { enableEmission_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  float duration() const { return duration_; }
  void setDuration(float seconds);

  // Particles emitted since the last Clear: by Emit calls, and whole particles of the rate while playing.
  int emittedByCalls() const { return emittedByCalls_; }
  int emittedByRate() const;

  void Reflect(Fields& f) override;

  // The render system's frame step (scaled seconds) and its activity check.
  void Advance(float deltaTime);
  void NoteActivity(bool active);

 private:
  template <class F>
  void ForSystems(bool withChildren, F&& f);

  RenderSystem* system_ = nullptr;
  int systemIndex_ = -1;  // place in the render area's list
  bool playing_ = false;
  bool paused_ = false;
  bool wasActive_ = false;
  bool playOnAwake_ = true;
  bool loop_ = true;
  bool enableEmission_ = true;
  float emissionRate_ = 10.0f;
  float duration_ = 5.0f;
  float time_ = 0.0f;
  int emittedByCalls_ = 0;
  double rateEmission_ = 0.0;
  float startSize_ = 1.0f;
  float startLifetime_ = 5.0f;
  ParticleSystemSimulationSpace simulationSpace_ = ParticleSystemSimulationSpace::Local;
  std::vector<Particle> particles_;
  friend class RenderSystem;
};

// How a particle system's particles are drawn.
enum class ParticleSystemRenderMode : int {
  Billboard = 0,
  Stretch = 1,
  HorizontalBillboard = 2,
  VerticalBillboard = 3,
  Mesh = 4
};

class ParticleSystemRenderer : public Renderer {
  TRACKWAY_COMPONENT(ParticleSystemRenderer, Renderer)

 public:
  ParticleSystemRenderMode renderMode() const { return renderMode_; }
  void setRenderMode(ParticleSystemRenderMode mode) { renderMode_ = mode; }
  void Reflect(Fields& f) override;

 private:
  ParticleSystemRenderMode renderMode_ = ParticleSystemRenderMode::Billboard;
};

}  // namespace trackway
