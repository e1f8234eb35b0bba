#pragma once
// The engine's particle system as state: playing, paused or stopped, its emission switch and rate, and counts
// of what it emitted. No particles are simulated here. A system plays by itself when its object becomes
// active (playOnAwake) and stops when the object is deactivated; a non-looping system stops after its
// duration.
#include "platform/core/component.h"

namespace trackway {

class RenderSystem;

class ParticleSystem : public Component {
  TRACKWAY_COMPONENT(ParticleSystem, Component)

 public:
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
  // Emits count particles at once, playing or not.
  void Emit(int count);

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
  friend class RenderSystem;
};

}  // namespace trackway
