#pragma once
// Objects made in advance and released during the run, so that nothing is instantiated while the craft
// rides: a pool of scatter copies hanging ahead of the runner, the impacts those copies become, and a pool
// of effects started where particles of another effect raise an event.
#include <memory>
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/event.h"
#include "platform/math/vector3.h"

namespace trackway {

class Animator;
class CraftController;
class ParticleSimulator;
class ParticleSystem;
class Renderer;

// Keeps PoolSize copies of Prefab under the runner, out of sight below and ahead of it, and releases one
// into the world at random intervals; the last copy is released only once until a reset refills the pool.
class PooledScatterSpawner : public TrackObject {
  TRACKWAY_COMPONENT(PooledScatterSpawner, TrackObject)

 public:
  static constexpr float kFirstRelease = 0.01f;
  static constexpr float kDepth = -2.0f;
  static constexpr float kLineStart = 110.0f;

  Ref<GameObject> Prefab;
  float Interval = 1.0f;
  int PoolSize = 15;
  float Spacing = 0.0f;
  float Step = 5.0f;
  bool RandomScale = true;
  Ref<CraftController> Craft;
  float Timer = 0.0f;
  std::vector<Ref<GameObject>> Pool;

  void Reflect(Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void ResetState(bool keepProgress) override;
  void Refill();
};

// A released scatter copy: after Timer seconds a short ray along the probe's up finds the ground; the hit
// pins the probe there, stops its animation and trail, and shows the mark and the impact object.
class RaycastImpact : public TrackObject {
  TRACKWAY_COMPONENT(RaycastImpact, TrackObject)

 public:
  static constexpr float kRayLength = 5.0f;
  static constexpr float kPinDepth = 3.6f;
  static constexpr float kMarkLift = 0.07f;

  Ref<GameObject> Probe;
  Ref<Renderer> Mark;
  Ref<GameObject> ImpactObject;
  Ref<ParticleSystem> Trail;
  Ref<trackway::Animator> Animator;
  int Mask = 0;
  float Timer = 1.0f;
  Vector3 PinPosition;
  // Whether the ground was hit (PinPosition holds the pin only then).
  bool HasHit = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void ResetState(bool keepProgress) override;
  bool Cast();
};

// Starts the next of PoolSize pooled effects at the position of every particle that raises the source
// effect's event 0. The handler (any thread) only records positions under a lock; Update starts the effects.
class PooledSpawner : public MonoBehaviour {
  TRACKWAY_COMPONENT(PooledSpawner, MonoBehaviour)

 public:
  Ref<ParticleSimulator> Source;
  Ref<GameObject> Prefab;
  int PoolSize = 10;
  int Next = 0;
  std::vector<Ref<ParticleSimulator>> Pool;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Starts the next pooled effect at position; nothing with an empty pool.
  void Emit(Vector3 position);
  // Positions received and not yet served.
  std::vector<Vector3> Pending() const;

  struct Inbox;

 private:
  std::shared_ptr<Inbox> inbox_;
  EventSubscription subscription_;
};

}  // namespace trackway
