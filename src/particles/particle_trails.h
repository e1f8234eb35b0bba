#pragma once
// A trail object on every particle of a system, from a pool made at start: births (reported by an event
// entry this script adds) wait in a pending list, are taken over once a frame after the update and are given
// the next pooled trail in the following update; a trail follows its particle until the particle dies, then
// stays and lives out its remaining time. Births and deaths may arrive on a worker: they touch only the two
// lists, under the lock the update takes too.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ParticleSimulator;
class TrailRenderer;

struct TrailEntry {
  bool following = true;
  float remainingTime = 0.0f;
  Ref<Transform> transform;
  Ref<GameObject> trailObject;
  Ref<TrailRenderer> trail;
  int particleIndex = 0;
};

class ParticleTrails : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleTrails, MonoBehaviour)

 public:
  // A death looks only at trails below this remaining time.
  static constexpr float kDeathSearchLimit = 999.0f;

  Ref<ParticleSimulator> system;
  Ref<GameObject> trailPrefab;
  float trailTime = 0.0f;
  Ref<TrailRenderer> prefabTrail;
  float prefabTrailTime = 0.0f;
  int poolSize = 0;
  std::vector<TrailEntry> pool;
  std::vector<TrailEntry> pendingBatch;
  int poolIndex = 0;
  int birthEvent = -1, deathEvent = -1;
  Ref<Transform> container;

  ParticleTrails();
  ~ParticleTrails() override;
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The pool size for a particle count, a lifetime and a trail time.
  static int PoolSizeFor(int particleCount, float lifetime, float trailTime);
  // The lists under the lock (copies).
  std::vector<TrailEntry> activeTrails() const;
  std::vector<TrailEntry> pendingTrails() const;

  struct Lists;

 private:
  std::shared_ptr<Lists> lists_;
  std::vector<EventSubscription> subscriptions_;
};

}  // namespace trackway
