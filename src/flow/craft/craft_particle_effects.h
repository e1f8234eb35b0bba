#pragma once
// The craft's particle effects, driven by the run: a trail while the craft rides, a boost stream while the
// runner boosts, a burst on every landing (a splash on splash ground), a wreck burst on a crash and sparks
// for every item collected. The trail and the boost follow the craft; the bursts are emitted at its place.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class CraftController;
class ParticleSimulator;

class CraftParticleEffects : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftParticleEffects, MonoBehaviour)

 public:
  Ref<CraftController> Craft;
  Ref<ParticleSimulator> Trail, Boost, Landing, Splash, Wreck, Sparks;
  int LandingCount = 24;
  int SplashCount = 40;
  int WreckCount = 60;
  int SparkCount = 12;
  Vector3 BurstVelocityMin{-3.0f, 1.0f, -3.0f};
  Vector3 BurstVelocityMax{3.0f, 5.0f, 3.0f};
  // Bursts emitted so far (the player reports them).
  int Bursts = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  void Burst(ParticleSimulator* system, int count);
  static void Switch(ParticleSimulator* system, bool on);
  bool airborne_ = false;
  bool wrecked_ = false;
  int items_ = 0;
};

}  // namespace trackway
