/*
 * Gives static access to a level's placed objects and creates and tracks run-time copies of its
 * prefabs. Placed objects and prefabs come from the registry that Awake recorded, but the spawned
 * list is a function-local static, so it outlives any one registry.
 */
#include "track/spawn_registry.h"

#include <stdexcept>

#include "platform/core/fields.h"

#include "progress/saved_object_marker.h"
#include "track/track_config.h"

namespace trackway {

namespace {
std::vector<Ref<GameObject>>& Spawned() {
  static std::vector<Ref<GameObject>> spawned;
  return spawned;
}
}  // namespace

void SpawnRegistry::Awake() { instance_ = this; }

void SpawnRegistry::OnDestroy() {
  // If another registry has already woken, its pointer must survive the destruction of this one.
  if (instance_.get() == this) instance_ = nullptr;
}

void SpawnRegistry::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Placed", Placed);
  f("Prefabs", Prefabs);
}

const std::vector<Ref<GameObject>>& SpawnRegistry::PlacedList() {
  if (!instance_) throw std::logic_error(std::string(track_config::msg::kNoSpawnRegistry));
  return instance_->Placed;
}

std::vector<Ref<GameObject>>& SpawnRegistry::SpawnedList() {
  // Destroyed objects are dropped on each access, which can shift elements; do not call this or
  // spawn while iterating over the returned list.
  std::erase_if(Spawned(), [](const Ref<GameObject>& r) { return !r; });
  return Spawned();
}

GameObject* SpawnRegistry::SpawnPrefabByName(const std::string& prefabName) {
  GameObject* prefab = nullptr;
  if (instance_)
    for (const Ref<GameObject>& p : instance_->Prefabs)
      if (p && p->name() == prefabName) {
        prefab = p.get();
        break;
      }
  // Having no registry also ends here, since the prefab is then still null.
  if (!prefab)
    throw std::invalid_argument(fmt::format(fmt::runtime(track_config::msg::kNoSpawnPrefab), prefabName));
  if (!prefab->GetComponent<SavedObjectMarker>())
    throw std::invalid_argument(
        fmt::format(fmt::runtime(track_config::msg::kSpawnPrefabWithoutMarker), prefabName));
  GameObject* copy = Object::Instantiate(prefab, Vector3::zero(), Quaternion::identity());
  SpawnedList().push_back(copy);
  return copy;
}

}  // namespace trackway
