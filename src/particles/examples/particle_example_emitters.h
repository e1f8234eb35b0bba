#pragma once
// Example scripts that each show one feature: emitting at the pointer, a burst of rising turbulence, rings of
// particles from a turning emitter, a manipulator's strength held by the pointer, a spline offset that runs
// on, a beam length taken from a ray, and an object spun by the particles that hit it.
#include <memory>
#include <mutex>

#include "particles/particle_input_emitters.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/math/gradient.h"

namespace trackway {

class Material;

class EmitAtPointer : public ParticleDriver {
  TRACKWAY_COMPONENT(EmitAtPointer, ParticleDriver)

 public:
  static constexpr float kRate = 4000.0f;
  Ref<Transform> marker;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class BurstEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(BurstEmitter, ParticleDriver)

 public:
  float startDelay = 3.0f, rampSpeed = 2.0f, rampTarget = 4.0f, holdTime = 0.0f, pauseTime = 4.0f;
  bool repeat = true;
  void Reflect(Fields& f) override;
  void Start() override;

 private:
  Coroutine BurstRoutine();
};

class RingBurstEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(RingBurstEmitter, ParticleDriver)

 public:
  // What happens to the object at the end (`endAction`).
  enum EndAction : int { kEndNothing = 0, kEndDeactivate = 1, kEndDestroy = 2 };
  int count = 30, rings = 1;
  float startDelay = 0.0f, particleDelay = 0.0f, ringDelay = 0.0f;
  float speed = 10.0f, lifetimeMin = 3.0f, lifetimeMax = 3.0f;
  Vector3 axis{0.0f, 0.0f, 1.0f};
  Color32 colour{255, 255, 255, 255};
  int endAction = kEndDeactivate;
  // Particles emitted by the running routine.
  int emitted = 0;
  void Reflect(Fields& f) override;
  void Start() override;

 private:
  Coroutine RingBurstRoutine();
};

class ManipulatorHoldControl : public ParticleDriver {
  TRACKWAY_COMPONENT(ManipulatorHoldControl, ParticleDriver)

 public:
  float targetStrength = 3.0f, blendSpeed = 2.0f;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class SplineOffsetPanel : public ParticleDriver {
  TRACKWAY_COMPONENT(SplineOffsetPanel, ParticleDriver)

 public:
  float speed = 1.0f;
  bool show = true;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // The interface pass: a box, the speed and its slider.
  void LateUpdate() override;
};

class BeamLengthByRaycast : public ParticleDriver {
  TRACKWAY_COMPONENT(BeamLengthByRaycast, ParticleDriver)

 public:
  float maxDistance = 100.0f;
  int layerMask = -1;
  int count = 1000;
  Gradient colorGradient;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class EventPushedObject : public ParticleDriver {
  TRACKWAY_COMPONENT(EventPushedObject, ParticleDriver)

 public:
  float push = 20.0f, damping = 1.0f;
  bool listening = true;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { subscription_.reset(); }
  // A click on the object: listening, its material and the subscription switch.
  void Toggle();
  float spin() const;

  struct Shared {
    mutable std::mutex lock;
    float spin = 0.0f;
    Ref<Collider> collider;
    float push = 20.0f;
  };

 private:
  void Subscribe();
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  EventSubscription subscription_;
  std::unique_ptr<Material> white_, black_;
};

}  // namespace trackway
