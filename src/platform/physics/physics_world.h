#pragma once
// The physics of one engine: every collider and rigid body, the broad phase that keeps ray queries well below
// linear in the number of colliders, the fixed-step integration of rigid bodies, and trigger enter, stay and
// exit. It follows transform changes as they happen (through the engine's module hook) and brings the world
// boxes of the colliders concerned up to date before the next query.
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/aabb_tree.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world of an engine (null for none).
  static PhysicsWorld* Of(Engine* engine);
  // The world of the running engine; throws when no engine runs.
  static PhysicsWorld& Current();

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool queriesHitBackfaces = false;
  // The layer names, read from content on first use.
  LayerTable& layers();

  // Brings every changed collider's world shape and broad-phase box up to date.
  void Sync();
  // direction must be of unit length.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  // Every collider of the engine, prefab assets included, in no particular order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Trigger pairs touching after the last fixed step.
  size_t triggerPairCount() const { return pairs_.size(); }
  int broadPhaseHeight() const { return tree_.height(); }
  // The broad phase's own structure check (empty when sound).
  std::string ValidateBroadPhase() const { return tree_.Validate(); }

  void OnFixedStep() override;
  void OnObjectDestroyed(Object* object) override;
  bool WatchesDestroyOf(const Object* object) const override;
  void OnTransformChanged(Transform* transform) override;
  void OnComponentAttached(Component* component) override;
  void OnParentChanged(Transform* transform) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  enum class TriggerMessage { Enter, Stay, Exit };
  struct Pair {
    Ref<Collider> a;
    Ref<Collider> b;
  };
  using PairKey = std::pair<int, int>;
  // A pair in touch under its key (the lower instance id first); the lists of pairs are sorted by key.
  struct KeyedPair {
    PairKey key;
    Pair pair;
    bool operator<(const KeyedPair& other) const { return key < other.key; }
  };
  struct TriggerEvent {
    TriggerMessage message;
    Pair pair;
  };
  // Whether the sorted list holds a pair under the key.
  static bool HoldsPair(const std::vector<KeyedPair>& pairs, const PairKey& key);

  void Register(Collider* c);
  void Unregister(Collider* c);
  void MarkDirty(Collider* c);
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  // Marks the colliders at and below t dirty, unless this sync walked there already.
  void MarkSubtree(Transform* t);
  // The colliders at and below the object forget their attached rigid body.
  void ForgetBodies(GameObject* go);
  void Update(Collider* c);
  bool Accepts(const Collider* c, int layerMask, bool hitTriggers) const;
  bool HitsTriggers(QueryTriggerInteraction q) const;
  void StepBodies(float dt);
  // The colliders that move with a rigid body (kept until colliders, bodies or parents change).
  const std::vector<Collider*>& BodyColliders();
  void UpdateTriggers();
  void EndPairsOf(Collider* gone);
  void Send(TriggerMessage message, Collider* self, Collider* other);

  Engine& engine_;
  physics_geometry::AabbTree tree_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> dirty_;
  // Transforms changed since the last sync, each once (Transform::physicsMovedIndex_; a destroyed one leaves
  // a null behind), and the number of syncs that walked them.
  std::vector<Transform*> movedTransforms_;
  std::uint64_t syncs_ = 0;
  std::vector<GameObject*> walk_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> bodyColliders_;
  bool bodyCollidersStale_ = true;
  // The trigger pairs in touch after the last fixed step, and the lists each step reuses (the pairs it
  // finds, the messages it sends, the receivers of the messages being sent, nested sends above outer ones),
  // so that a step of bodies resting in triggers makes no allocation.
  static constexpr size_t kTriggerPairsReserved = 64;
  std::vector<KeyedPair> pairs_;
  std::vector<KeyedPair> currentPairs_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<Ref<MonoBehaviour>> receivers_;
  LayerTable layers_;
  bool layersLoaded_ = false;
};

}  // namespace trackway
