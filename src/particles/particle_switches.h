#pragma once
// Scene scripts that switch a system by movement and distance: a trail of one particle per spacing of a
// target's path, emission only while a target moves, emission or activity within a distance, and culling by
// distance and view angle. They write `emit` and `inView` directly.
#include "particles/particle_input_emitters.h"

namespace trackway {

class ParticleTargetEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(ParticleTargetEmitter, ParticleDriver)

 public:
  Ref<Transform> target;
  float spacing = 0.1f;
  bool ready = false;
  Vector3 lastPosition;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class MovementEmitSwitch : public ParticleDriver {
  TRACKWAY_COMPONENT(MovementEmitSwitch, ParticleDriver)

 public:
  Ref<Transform> target;
  Vector3 lastPosition;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

// The base of the scripts that act on whether `target` lies within `distance` of the system.
class TargetDistanceDriver : public ParticleDriver {
  TRACKWAY_COMPONENT(TargetDistanceDriver, ParticleDriver)

 public:
  Ref<Transform> target;
  float distance = 10.0f;
  void Reflect(Fields& f) override;

 protected:
  // Whether the target is within the distance of the system's transform; false without either.
  bool Within(bool& inside) const;
};

class ParticleDistanceSwitch : public TargetDistanceDriver {
  TRACKWAY_COMPONENT(ParticleDistanceSwitch, TargetDistanceDriver)

 public:
  void Update() override;
};

class ParticleRangeActivator : public TargetDistanceDriver {
  TRACKWAY_COMPONENT(ParticleRangeActivator, TargetDistanceDriver)

 public:
  void Update() override;
};

class DistanceSwitch : public ParticleDriver {
  TRACKWAY_COMPONENT(DistanceSwitch, ParticleDriver)

 public:
  Ref<Transform> viewer;
  float maxDistance = 100.0f;
  float maxAngle = 90.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace trackway
