/*
 * Runs three endless coroutines that share one loop and differ only in the static step they are
 * given. The steps keep no state of their own: they work on the live lists of the spawn registry,
 * so what one step spawns, removes or re-parents is what the next one finds.
 */
#include "track/spawners/scenery_scatter.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "track/spawners/spawn_registry.h"

namespace trackway {

void SceneryScatter::Start() {
  StartCoroutine(Repeat(&ChurnStep));
  StartCoroutine(Repeat(&ReparentStep));
  StartCoroutine(Repeat(&RescaleStep));
}

Coroutine SceneryScatter::Repeat(void (*step)()) {
  co_await WaitForSeconds{kFirstWait};
  while (true) {
    step();
    co_await WaitForSeconds{kRepeatWait};
  }
}

void SceneryScatter::ChurnStep() {
  std::vector<Ref<GameObject>>& spawned = SpawnRegistry::Spawned();
  const int count = static_cast<int>(spawned.size());
  // Holds from ten objects on; one step may remove several, since Despawn takes the subtree that
  // ReparentStep may have built up.
  if (count > kMaxSpawned) {
    SpawnRegistry::Despawn(spawned[static_cast<size_t>(Random::Range(0, count))].get());
    return;
  }
  const std::vector<Ref<GameObject>>& prefabs = SpawnRegistry::PrefabList();
  if (prefabs.empty()) return;
  const GameObject* prefab =
      prefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(prefabs.size())))].get();
  if (!prefab) return;
  const Vector3 at = Random::insideUnitSphere() * kSpawnRadius;
  SpawnRegistry::Spawn(prefab->name(), at, Random::rotation());
}

void SceneryScatter::ReparentStep() {
  std::vector<Ref<GameObject>>& spawned = SpawnRegistry::Spawned();
  const int count = static_cast<int>(spawned.size());
  if (count <= kReparentAbove) return;
  Transform* child = spawned[0]->transform();
  // The draw starts at 1, which keeps object 0 from being picked as its own parent.
  Transform* parent = spawned[static_cast<size_t>(Random::Range(1, count))]->transform();
  // An object is never hung under its own descendant.
  if (parent->IsChildOf(child)) return;
  child->SetParent(parent, true);
}

void SceneryScatter::RescaleStep() {
  const std::vector<Ref<GameObject>>& objects = SpawnRegistry::SceneObjectList();
  if (objects.empty()) return;
  GameObject* go = objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))].get();
  // The components of a point in the unit sphere lie between -1 and 1, so the object shrinks and
  // may be mirrored.
  if (go) go->transform()->setLocalScale(Random::insideUnitSphere());
}

}  // namespace trackway
