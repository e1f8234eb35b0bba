#pragma once
// The level's saved scenery objects: the fixed objects of the scene (SceneObjects), the prefabs that can be
// created by name (Prefabs), and the objects created from them and not yet despawned (the static Spawned
// list, which lives across scene loads). The object-state saver saves both sets and rebuilds the spawned
// one through Spawn. Every prefab carries a SavedObjectMarker, the identity the saver stores. The registry
// that woke last is the Instance.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class SpawnRegistry : public MonoBehaviour {
  TRACKWAY_COMPONENT(SpawnRegistry, MonoBehaviour)

 public:
  std::vector<Ref<GameObject>> SceneObjects;
  std::vector<Ref<GameObject>> Prefabs;

  // The registry that woke last, or null.
  static SpawnRegistry* Instance() { return instance_.get(); }
  // The Instance's scene objects and prefabs; std::logic_error without an Instance.
  static const std::vector<Ref<GameObject>>& SceneObjectList();
  static const std::vector<Ref<GameObject>>& PrefabList();
  // The spawned objects in creation order. Objects the engine destroyed without Despawn are pruned first,
  // so every entry is alive.
  static std::vector<Ref<GameObject>>& Spawned();
  // The Instance's prefab of that name (the last when several match); null when none matches.
  static GameObject* FindPrefab(const std::string& name);
  // A copy of the named prefab at the pose, appended to Spawned. A name without a prefab, or a prefab without
  // a SavedObjectMarker, is std::invalid_argument and creates nothing.
  static GameObject* Spawn(const std::string& name, const Vector3& position, const Quaternion& rotation);
  static GameObject* Spawn(const std::string& name) {
    return Spawn(name, Vector3::zero(), Quaternion::identity());
  }
  // Removes the object and every spawned object below it from Spawned, then destroys the object (at the end
  // of the frame; unregistered children go with it). An object not in Spawned is std::invalid_argument and
  // nothing is removed.
  static void Despawn(GameObject* object);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(Fields& f) override;

 private:
  static inline Ref<SpawnRegistry> instance_;
};

}  // namespace trackway
