#pragma once
// Scenery that moves or turns by simple functions of time: a bobbing slide along z, a rocking wobble, an
// orbit about the world's up axis, and a random scale pulse. They hold no game logic and are not reset at a
// respawn.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

// Slides along the world z axis between its start z and start z + Travel, eased, one cycle every 2 s.
class Bobbing : public MonoBehaviour {
  TRACKWAY_COMPONENT(Bobbing, MonoBehaviour)

 public:
  float Travel = 4.0f;
  float BaseZ = 0.0f;
  Vector3 Position = Vector3::zero();

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

// Rocks its local rotation by a sine of time; Amplitude is in quarter turns per axis.
class Wobble : public MonoBehaviour {
  TRACKWAY_COMPONENT(Wobble, MonoBehaviour)

 public:
  static constexpr int kMaxRandomPhase = 5;  // a random phase is a whole number of seconds below this

  float Frequency = 0.0f;  // cycles per second
  Vector3 Amplitude = Vector3::zero();
  bool RandomPhase = false;
  float Phase = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

// Orbits the world origin about the world up axis (turning with the orbit).
class Spinner : public MonoBehaviour {
  TRACKWAY_COMPONENT(Spinner, MonoBehaviour)

 public:
  float Speed = 10.0f;  // degrees per second

  void Reflect(Fields& f) override;
  void Update() override;
};

// At a fixed interval shows the base scale plus a random pulse whose sign alternates.
class RandomScalePulse : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomScalePulse, MonoBehaviour)

 public:
  Vector3 Step = Vector3::zero();
  float Range = 0.0f;
  Vector3 Scale = Vector3::one();
  Vector3 BaseScale = Vector3::one();
  bool Uniform = false;
  float Interval = 0.0f;
  float Timer = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace trackway
