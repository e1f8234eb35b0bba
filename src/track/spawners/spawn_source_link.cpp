/*
 * Forwards the object-state saver's requests to the static registry functions and holds no data
 * itself.
 */
#include "track/spawners/spawn_source_link.h"

#include "track/spawners/spawn_registry.h"

namespace trackway {

const std::vector<Ref<GameObject>>& SpawnSourceLink::PlacedObjects() {
  return SpawnRegistry::SceneObjectList();
}

const std::vector<Ref<GameObject>>& SpawnSourceLink::SpawnedObjects() { return SpawnRegistry::Spawned(); }

GameObject* SpawnSourceLink::Spawn(const std::string& prefabName) { return SpawnRegistry::Spawn(prefabName); }

void SpawnSourceLink::InstallShared() {
  // Static storage keeps the installed pointer valid after this call returns.
  static SpawnSourceLink link;
  SpawnSource::Install(&link);
}

}  // namespace trackway
