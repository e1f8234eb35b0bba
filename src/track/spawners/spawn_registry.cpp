/*
 * Keeps the list of spawned objects in one static set and answers the static calls from the
 * registry that woke last. Spawn looks a prefab up by name, copies it and appends the copy;
 * Despawn takes a whole subtree out of the set before destroying its root. Both reach the set
 * through Spawned, which first drops the entries whose object is gone.
 */
#include "track/spawners/spawn_registry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "progress/saved_object_marker.h"
#include "track/track_config.h"

namespace trackway {

namespace msg = track_config::msg;

namespace {
std::vector<Ref<GameObject>>& SpawnedSet() {
  static std::vector<Ref<GameObject>> spawned;
  return spawned;
}

// Used by the two list getters. FindPrefab returns null instead when there is no registry, so
// Spawn then fails with std::invalid_argument and not with std::logic_error.
const SpawnRegistry& RequireInstance() {
  const SpawnRegistry* r = SpawnRegistry::Instance();
  if (!r) throw std::logic_error(std::string(msg::kNoSpawnRegistry));
  return *r;
}

// The object and its descendants, depth first in child order.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (Transform* c = t->GetChild(i)) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void SpawnRegistry::Awake() { instance_ = this; }

void SpawnRegistry::OnDestroy() {
  // A registry that is destroyed after a newer one woke must leave the newer one in place.
  if (instance_.get() == this) instance_ = nullptr;
}

void SpawnRegistry::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SceneObjects", SceneObjects);
  f("Prefabs", Prefabs);
}

const std::vector<Ref<GameObject>>& SpawnRegistry::SceneObjectList() {
  return RequireInstance().SceneObjects;
}

const std::vector<Ref<GameObject>>& SpawnRegistry::PrefabList() { return RequireInstance().Prefabs; }

std::vector<Ref<GameObject>>& SpawnRegistry::Spawned() {
  std::erase_if(SpawnedSet(), [](const Ref<GameObject>& r) { return !r; });
  return SpawnedSet();
}

GameObject* SpawnRegistry::FindPrefab(const std::string& name) {
  if (!instance_) return nullptr;
  GameObject* found = nullptr;
  for (const Ref<GameObject>& p : instance_->Prefabs)
    if (p && p->name() == name) found = p.get();
  return found;
}

GameObject* SpawnRegistry::Spawn(const std::string& name, const Vector3& position,
                                 const Quaternion& rotation) {
  GameObject* prefab = FindPrefab(name);
  if (!prefab) throw std::invalid_argument(fmt::format(fmt::runtime(msg::kNoSpawnPrefab), name));
  if (!prefab->GetComponent<SavedObjectMarker>())
    throw std::invalid_argument(fmt::format(fmt::runtime(msg::kSpawnPrefabWithoutMarker), name));
  GameObject* copy = Object::Instantiate(prefab, position, rotation);
  Spawned().push_back(copy);
  return copy;
}

void SpawnRegistry::Despawn(GameObject* object) {
  // This is a reference to the static set itself, so the erase below changes the registry and not
  // a copy.
  std::vector<Ref<GameObject>>& spawned = Spawned();
  auto registered = [&spawned](GameObject* go) {
    return std::find_if(spawned.begin(), spawned.end(),
                        [go](const Ref<GameObject>& r) { return r.get() == go; });
  };
  if (!object || registered(object) == spawned.end())
    throw std::invalid_argument(
        fmt::format(fmt::runtime(msg::kDespawnNotRegistered), object ? object->name() : std::string()));
  // The whole subtree is known before anything leaves the set, so the set never loses a parent half-way.
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Descendants that were not spawned through the registry match no entry here. The remaining
  // entries keep their creation order.
  std::erase_if(spawned, [&subtree](const Ref<GameObject>& r) {
    return std::find(subtree.begin(), subtree.end(), r.get()) != subtree.end();
  });
  Object::Destroy(object);
}

}  // namespace trackway
