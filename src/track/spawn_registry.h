#pragma once
// The scenery scatter's object lists: the objects placed in the level (scene data), the prefabs it spawns by
// name, and the objects spawned from them at run time. One registry per level (`Instance`).
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class SpawnRegistry : public MonoBehaviour {
  TRACKWAY_COMPONENT(SpawnRegistry, MonoBehaviour)

 public:
  std::vector<Ref<GameObject>> Placed;
  std::vector<Ref<GameObject>> Prefabs;

  // The registry of the loaded level, or null.
  static SpawnRegistry* Instance() { return instance_.get(); }
  // The placed objects of the registry; std::logic_error without one.
  static const std::vector<Ref<GameObject>>& PlacedList();
  // The objects spawned at run time and still alive, in spawning order.
  static std::vector<Ref<GameObject>>& SpawnedList();
  // A new copy of the prefab of that name at the origin without rotation, added to the spawned list. A name
  // without a prefab, or a prefab without a SavedObjectMarker, is std::invalid_argument and makes nothing.
  static GameObject* SpawnPrefabByName(const std::string& prefabName);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(Fields& f) override;

 private:
  static inline Ref<SpawnRegistry> instance_;
};

}  // namespace trackway
