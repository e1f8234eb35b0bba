#include "platform/physics/physics_world.h"

#include "platform/core/indexed_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/file_system.h"

namespace trackway {

using namespace physics_geometry;

namespace {

// The last world looked up, so that queries do not search the engine's modules every time.
Engine* cachedEngine = nullptr;
PhysicsWorld* cachedWorld = nullptr;

bool Finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// True when the collider's object is part of a hierarchy that is being torn down right now.
bool BeingDestroyed(const Collider* c) {
  if (!c->slot()->object) return true;
  for (Transform* t = c->transform(); t; t = t->parent())
    if (!t->slot()->object || !t->gameObject()->slot()->object) return true;
  return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  // Room for the pairs and messages of a usual step, so that the first touches allocate nothing mid-run.
  pairs_.reserve(kTriggerPairsReserved);
  currentPairs_.reserve(kTriggerPairsReserved);
  triggerEvents_.reserve(2 * kTriggerPairsReserved);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) c->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
  if (cachedWorld == this) {
    cachedWorld = nullptr;
    cachedEngine = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Of(Engine* engine) {
  if (!engine) return nullptr;
  if (engine == cachedEngine && cachedWorld) return cachedWorld;
  PhysicsWorld* w = engine->GetModule<PhysicsWorld>();
  if (w) {
    cachedEngine = engine;
    cachedWorld = w;
  }
  return w;
}

PhysicsWorld& PhysicsWorld::Current() {
  PhysicsWorld* w = Of(&Engine::Current());
  if (!w) throw std::logic_error("the running engine has no physics");
  return *w;
}

LayerTable& PhysicsWorld::layers() {
  if (!layersLoaded_) {
    layersLoaded_ = true;
    std::string file = engine_.contentDir() + "/resources/engine/layers.json";
    if (auto text = FileSystem::ReadAllText(file)) layers_.Load(*text, file);
  }
  return layers_;
}

// ---- registration

void PhysicsWorld::Register(Collider* c) {
  indexed_list::Add<&Collider::registryIndex_>(colliders_, c);
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->registryIndex_ < 0) return;
  bodyCollidersStale_ = true;
  if (c->counted_) {
    c->counted_ = false;
    if (GameObject* go = c->gameObject()) std::erase(go->physicsColliders_, c);
  }
  if (c->proxy_ >= 0) tree_.DestroyProxy(c->proxy_);
  c->proxy_ = -1;
  if (c->dirtyIndex_ >= 0) dirty_[static_cast<size_t>(c->dirtyIndex_)] = nullptr;
  c->dirtyIndex_ = -1;
  indexed_list::Remove<&Collider::registryIndex_>(colliders_, c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
  c->built_ = false;
  if (c->dirtyIndex_ >= 0) return;
  c->dirtyIndex_ = static_cast<int>(dirty_.size());
  dirty_.push_back(c);
}

void PhysicsWorld::Register(Rigidbody* body) { indexed_list::Add<&Rigidbody::registryIndex_>(bodies_, body); }

void PhysicsWorld::Unregister(Rigidbody* body) {
  if (body->registryIndex_ < 0) return;
  bodyCollidersStale_ = true;
  indexed_list::Remove<&Rigidbody::registryIndex_>(bodies_, body);
}

void PhysicsWorld::ForgetBodies(GameObject* go) {
  WalkHierarchy(go, [](GameObject* g) {
    for (const auto& comp : g->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get())) c->bodyKnown_ = false;
    return true;
  });
}

void PhysicsWorld::OnComponentAttached(Component* component) {
  if (auto* b = dynamic_cast<Rigidbody*>(component)) {
    ForgetBodies(b->gameObject());
    bodyCollidersStale_ = true;
  } else if (auto* c = dynamic_cast<Collider*>(component)) {
    bodyCollidersStale_ = true;
    if (c->registryIndex_ >= 0 && !c->counted_) {
      c->counted_ = true;
      c->gameObject()->physicsColliders_.push_back(c);
      Transform::physicsHierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

void PhysicsWorld::OnParentChanged(Transform* t) {
  Transform::physicsHierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
  if (colliders_.empty()) return;
  ForgetBodies(t->gameObject());
  bodyCollidersStale_ = true;
}

void PhysicsWorld::OnTransformChanged(Transform* t) {
  // The transform itself passed over the moved and the bare ones.
  if (colliders_.empty()) return;
  t->physicsMovedIndex_ = static_cast<int>(movedTransforms_.size());
  movedTransforms_.push_back(t);
}

bool PhysicsWorld::WatchesDestroyOf(const Object* object) const {
  return dynamic_cast<const Transform*>(object) || dynamic_cast<const Collider*>(object) ||
         dynamic_cast<const Rigidbody*>(object);
}

void PhysicsWorld::OnObjectDestroyed(Object* object) {
  if (auto* t = dynamic_cast<Transform*>(object)) {
    if (t->physicsMovedIndex_ >= 0) movedTransforms_[static_cast<size_t>(t->physicsMovedIndex_)] = nullptr;
    t->physicsMovedIndex_ = -1;
  } else if (auto* c = dynamic_cast<Collider*>(object)) {
    EndPairsOf(c);
    Unregister(c);
  } else if (auto* b = dynamic_cast<Rigidbody*>(object)) {
    Unregister(b);
    if (b->gameObject()) ForgetBodies(b->gameObject());
  }
}

// ---- keeping world shapes current

void PhysicsWorld::MarkSubtree(Transform* root) {
  // Whether the whole subtree was walked and held no collider.
  bool bare = true;
  WalkHierarchy(
      root->gameObject(),
      [&](GameObject* go) {
        // A subtree marked already (an ancestor or this one moved too) is not walked again.
        Transform* t = go->transform();
        if (t->physicsWalked_ == syncs_) {
          bare = false;
          return false;
        }
        t->physicsWalked_ = syncs_;
        if (!go->physicsColliders_.empty()) {
          bare = false;
          for (Collider* c : go->physicsColliders_) MarkDirty(c);
        }
        return true;
      },
      walk_);
  if (bare) root->physicsBareAt_ = Transform::physicsHierarchyVersion_.load(std::memory_order_relaxed);
}

void PhysicsWorld::Update(Collider* c) {
  GameObject* go = c->gameObject();
  if (!go || go->scene() == engine_.assetScene()) {
    // Prefab assets and loose components take no part in queries.
    if (c->proxy_ >= 0) tree_.DestroyProxy(c->proxy_);
    c->proxy_ = -1;
    c->built_ = false;
    return;
  }
  Transform* t = go->transform();
  c->BuildWorldShape(t->localToWorldMatrix(), t->rotation(), t->lossyScale());
  c->built_ = true;
  if (!Finite(c->worldBox_)) {
    if (c->proxy_ >= 0) tree_.DestroyProxy(c->proxy_);
    c->proxy_ = -1;
    return;
  }
  if (c->proxy_ < 0)
    c->proxy_ = tree_.CreateProxy(c->worldBox_, c);
  else
    tree_.MoveProxy(c->proxy_, c->worldBox_);
}

void PhysicsWorld::Sync() {
  if (!movedTransforms_.empty()) {
    ++syncs_;
    for (Transform* t : movedTransforms_) {
      if (!t) continue;
      t->physicsMovedIndex_ = -1;
      MarkSubtree(t);
    }
    movedTransforms_.clear();
  }
  if (dirty_.empty()) return;
  // By index, so that the list keeps its memory from sync to sync (one marked while this runs is met too).
  for (size_t i = 0; i < dirty_.size(); ++i) {
    Collider* c = dirty_[i];
    if (!c) continue;
    c->dirtyIndex_ = -1;
    Update(c);
  }
  dirty_.clear();
  tree_.RebuildIfWorthwhile();
}

// ---- queries

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  return queriesHitTriggers;
}

bool PhysicsWorld::Accepts(const Collider* c, int layerMask, bool hitTriggers) const {
  GameObject* go = c->gameObject();
  int layer = go->layer();
  if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  return c->enabled() && go->activeInHierarchy();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  if (!(maxDistance >= 0.0f)) return false;
  Sync();
  const bool hitTriggers = HitsTriggers(triggers);
  RaySegment ray(origin, direction, maxDistance);
  RaycastHit best;
  bool found = false;
  float limit = maxDistance;
  tree_.RayCast(ray, [&](void* user, float) {
    auto* c = static_cast<Collider*>(user);
    if (!Accepts(c, layerMask, hitTriggers)) return limit;
    RaycastHit h;
    if (c->RaycastWorld(ray, limit, queriesHitBackfaces, h) && (!found || h.distance < limit)) {
      best = h;
      found = true;
      limit = h.distance;
    }
    return limit;
  });
  if (found && hit) *hit = best;
  return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0.0f)) return hits;
  Sync();
  const bool hitTriggers = HitsTriggers(triggers);
  RaySegment ray(origin, direction, maxDistance);
  tree_.RayCast(ray, [&](void* user, float) {
    auto* c = static_cast<Collider*>(user);
    RaycastHit h;
    if (Accepts(c, layerMask, hitTriggers) && c->RaycastWorld(ray, maxDistance, queriesHitBackfaces, h))
      hits.push_back(h);
    return maxDistance;
  });
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider()->GetInstanceID() < b.collider()->GetInstanceID();
  });
  return hits;
}

// ---- the fixed step

void PhysicsWorld::OnFixedStep() {
  StepBodies(engine_.time().fixedDeltaTime);
  Sync();
  UpdateTriggers();
}

void PhysicsWorld::StepBodies(float dt) {
  // A step moves its body's transform and nothing else, so the list stays as it is during the pass.
  for (Rigidbody* b : bodies_) {
    if (!b->slot()->object || !b->gameObject() || b->gameObject()->scene() == engine_.assetScene() ||
        !b->gameObject()->activeInHierarchy())
      continue;
    b->Step(dt, gravity);
  }
}

const std::vector<Collider*>& PhysicsWorld::BodyColliders() {
  if (!bodyCollidersStale_) return bodyColliders_;
  bodyCollidersStale_ = false;
  bodyColliders_.clear();
  for (Rigidbody* body : bodies_) {
    if (!body->gameObject()) continue;
    WalkHierarchy(
        body->gameObject(),
        [&](GameObject* g) {
          for (Collider* c : g->physicsColliders_)
            if (c->attachedRigidbody() == body) bodyColliders_.push_back(c);
          return true;
        },
        walk_);
  }
  return bodyColliders_;
}

bool PhysicsWorld::HoldsPair(const std::vector<KeyedPair>& pairs, const PairKey& key) {
  const auto at = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const KeyedPair& p, const PairKey& k) { return p.key < k; });
  return at != pairs.end() && at->key == key;
}

void PhysicsWorld::UpdateTriggers() {
  // A trigger pair needs a rigid body on one side, so pairs are looked for around the bodies' colliders
  // only: a trigger against a solid is met from the trigger's side, two triggers from the lower id's.
  std::vector<KeyedPair>& current = currentPairs_;
  current.clear();
  for (Collider* mover : BodyColliders()) {
    if (mover->proxy_ < 0 || !mover->Participates()) continue;
    Rigidbody* body = mover->attachedRigidbody();
    tree_.Query(mover->worldBox_, [&](void* user) {
      auto* other = static_cast<Collider*>(user);
      if (other == mover || (!mover->isTrigger() && !other->isTrigger()) || !other->Participates()) return;
      if (other->attachedRigidbody() == body) return;
      Collider* trigger = mover;
      Collider* touched = other;
      if (!mover->isTrigger() || (other->isTrigger() && other->GetInstanceID() < mover->GetInstanceID()))
        std::swap(trigger, touched);
      if (!trigger->worldBox_.Overlaps(touched->worldBox_) || !trigger->Overlaps(*touched)) return;
      int x = trigger->GetInstanceID(), y = touched->GetInstanceID();
      current.push_back({PairKey{std::min(x, y), std::max(x, y)}, Pair{trigger, touched}});
    });
  }
  // A pair found from both of its sides is found alike: one of them stays.
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const KeyedPair& a, const KeyedPair& b) { return a.key == b.key; }),
                current.end());
  std::vector<TriggerEvent>& events = triggerEvents_;
  events.clear();
  for (const KeyedPair& p : pairs_)
    if (!HoldsPair(current, p.key)) events.push_back({TriggerMessage::Exit, p.pair});
  for (const KeyedPair& p : current)
    if (!HoldsPair(pairs_, p.key)) events.push_back({TriggerMessage::Enter, p.pair});
  for (const KeyedPair& p : current)
    if (HoldsPair(pairs_, p.key)) events.push_back({TriggerMessage::Stay, p.pair});
  pairs_.swap(current);
  current.clear();
  // By index: the messages' receivers may end pairs meanwhile, which touches the pairs only.
  for (size_t i = 0; i < events.size(); ++i) {
    const TriggerEvent e = events[i];
    if (Collider* a = e.pair.a.get(); a && e.pair.b) Send(e.message, a, e.pair.b.get());
    if (Collider* b = e.pair.b.get(); b && e.pair.a) Send(e.message, b, e.pair.a.get());
  }
  events.clear();
}

void PhysicsWorld::EndPairsOf(Collider* gone) {
  std::vector<Ref<Collider>> survivors;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Pair& p = it->pair;
    if (p.a.get() == gone || p.b.get() == gone) {
      survivors.push_back(p.a.get() == gone ? p.b : p.a);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Messages only while the game runs (not while the engine itself shuts down or a test tears down).
  if (!engine_.inFrame()) return;
  for (const auto& ref : survivors) {
    Collider* s = ref.get();
    if (s && gone->slot()->object && !BeingDestroyed(s)) Send(TriggerMessage::Exit, s, gone);
  }
}

void PhysicsWorld::Send(TriggerMessage message, Collider* self, Collider* other) {
  // The collider's own object and, for a compound body, the rigid body's object: gathered at the end of the
  // world's list of receivers, above those of the sends this one is nested in, and taken off at the end.
  const size_t first = receivers_.size();
  auto collect = [&](GameObject* go) {
    for (const auto& comp : go->components())
      if (auto* b = dynamic_cast<MonoBehaviour*>(comp.get())) receivers_.emplace_back(b);
  };
  collect(self->gameObject());
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
    collect(body->gameObject());
  const size_t last = receivers_.size();
  Ref<Collider> otherRef(other);
  for (size_t i = first; i < last; ++i) {
    MonoBehaviour* b = receivers_[i].get();
    Collider* o = otherRef.get();
    if (!o) break;
    // As in the engine, disabled behaviours hear trigger messages too (so that they can enable themselves).
    if (!b || !b->awoken()) continue;
    switch (message) {
      case TriggerMessage::Enter: engine_.SafeCall(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(o); }); break;
      case TriggerMessage::Stay: engine_.SafeCall(b, "OnTriggerStay", [&] { b->OnTriggerStay(o); }); break;
      case TriggerMessage::Exit: engine_.SafeCall(b, "OnTriggerExit", [&] { b->OnTriggerExit(o); }); break;
    }
  }
  receivers_.resize(first);
}

}  // namespace trackway
