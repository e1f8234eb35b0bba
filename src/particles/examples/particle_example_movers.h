#pragma once
// Example scripts that animate sources, manipulators and cameras: transforms moved by simplex noise,
// ping-pong and oscillating movers, a system's overflow offset on a circle, a wave rotation, a camera orbit
// by the input axes, a system's rotation axis facing the camera, and a mesh assigner.
#include <vector>

#include "particles/particle_input_emitters.h"
#include "platform/core/object.h"

namespace trackway {

class Mesh;

class NoiseMover : public MonoBehaviour {
  TRACKWAY_COMPONENT(NoiseMover, MonoBehaviour)

 public:
  std::vector<Ref<Transform>> transforms;
  bool threeDimensional = false;
  float frequency = 1.0f, timeScale = 1.0f, strength = 1.0f, damping = 1.0f;
  bool returnToStart = true;
  float returnSpeed = 1.0f;
  Vector3 targetVelocity;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // The transform stops (or starts again) moving; nothing for a transform not in the list.
  void StopMoving(const Transform* t);
  void StartMoving(const Transform* t);

 private:
  struct Moved {
    Vector3 start, velocity;
    bool moving = true;
  };
  std::vector<Moved> moved_;
};

class PingPongMover : public MonoBehaviour {
  TRACKWAY_COMPONENT(PingPongMover, MonoBehaviour)

 public:
  Vector3 amplitude;
  float speed = 1.0f;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  Vector3 start_;
};

class PositionOscillator : public MonoBehaviour {
  TRACKWAY_COMPONENT(PositionOscillator, MonoBehaviour)

 public:
  Vector3 origin{-6.5f, -3.5f, 0.0f};
  Vector3 range{6.5f, 3.5f, 0.0f};
  Vector3 phase;
  float speed = 1.0f;
  void Reflect(Fields& f) override;
  void Update() override;
};

class CircularMover : public ParticleDriver {
  TRACKWAY_COMPONENT(CircularMover, ParticleDriver)

 public:
  float radius = 0.1f;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  Vector3 start_;
};

class WaveRotator : public MonoBehaviour {
  TRACKWAY_COMPONENT(WaveRotator, MonoBehaviour)

 public:
  void Update() override;
};

class CameraOrbit : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraOrbit, MonoBehaviour)

 public:
  float speed = 200.0f;
  void Reflect(Fields& f) override;
  void Update() override;
};

class FaceCamera : public ParticleDriver {
  TRACKWAY_COMPONENT(FaceCamera, ParticleDriver)

 public:
  void Start() override;
  void Update() override;
};

class MeshAssigner : public MonoBehaviour {
  TRACKWAY_COMPONENT(MeshAssigner, MonoBehaviour)

 public:
  Ref<Mesh> mesh;
  void Reflect(Fields& f) override;
  void Start() override;
};

}  // namespace trackway
