#pragma once
// Level objects that meet the particle framework through its event and manipulator lookups. The event
// handlers run on whatever thread raises the event (a calculating worker for births, deaths and times): they
// read only state shared with the main thread under a lock, touch no engine object, and are unsubscribed when
// their component goes, so the framework never calls into a destroyed component.
#include <atomic>
#include <memory>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class ParticleEventSettings;
class ParticleManipulator;
class ParticleSimulator;

// Removes, without further events, every particle of the watched effect's event 0 reported within Radius of
// the hook (the distance counted against the position the main thread last published).
class ParticleHook : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleHook, MonoBehaviour)

 public:
  ParticleHook();
  ~ParticleHook() override;

  float Radius = 1.0f;
  Ref<ParticleSimulator> System;
  ParticleEventSettings* Events = nullptr;
  Ref<trackway::Transform> Transform;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The position the event handler measures against (published each frame).
  Vector3 CachedPosition() const;
  // The particles the hook has removed so far.
  int Caught() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  EventSubscription subscription_;
};

// Answers every report of the source effect's event 0 with a burst into the target effect at the reported
// source position.
class ParticleEventListener : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleEventListener, MonoBehaviour)

 public:
  Ref<ParticleSimulator> Source;
  Ref<ParticleSimulator> Target;
  int Count = 8;
  Vector3 VelocityMin{-1.0f, 0.0f, -1.0f};
  Vector3 VelocityMax{1.0f, 1.0f, 1.0f};
  Color32 Colour{255, 255, 255, 255};

  void Reflect(Fields& f) override;
  void Start() override;
  void OnDestroy() override;
  // The bursts emitted so far.
  int Bursts() const { return bursts_->load(std::memory_order_relaxed); }

 private:
  EventSubscription subscription_;
  std::shared_ptr<std::atomic<int>> bursts_ = std::make_shared<std::atomic<int>>(0);
};

// Logs, each frame, the index of every particle of the system inside the chosen manipulator.
class ManipulatorProbeLogger : public MonoBehaviour {
  TRACKWAY_COMPONENT(ManipulatorProbeLogger, MonoBehaviour)

 public:
  int Index = 0;
  Ref<ParticleSimulator> System;
  bool UseSystem = false;
  // Looked up at Start and again each frame, as manipulator lists may grow.
  ParticleManipulator* Manipulator = nullptr;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  ParticleManipulator* Lookup() const;
};

}  // namespace trackway
