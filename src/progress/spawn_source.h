#pragma once
// The objects the object-state saver keeps: those the scene placed, those spawned from prefabs and not yet
// despawned, and a new one spawned from a prefab by name. The spawn registry installs its answer when the
// track's component types are registered; without one there are no objects and nothing can be spawned.
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace trackway {

class GameObject;

class SpawnSource {
 public:
  virtual ~SpawnSource() = default;

  virtual const std::vector<Ref<GameObject>>& PlacedObjects() = 0;
  virtual const std::vector<Ref<GameObject>>& SpawnedObjects() = 0;
  // The new object, or null when no prefab has the name.
  virtual GameObject* Spawn(const std::string& prefabName) = 0;

  // The installed answer, or null.
  static SpawnSource* Current() { return current_; }
  static void Install(SpawnSource* source) { current_ = source; }

 private:
  inline static SpawnSource* current_ = nullptr;
};

}  // namespace trackway
