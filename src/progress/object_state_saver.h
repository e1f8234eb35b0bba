#pragma once
// Keeps the scenery scatter's objects from one start of the game to the next: for every placed and spawned
// object its marker id, prefab name, active flag, transform and the marker id of its parent. It saves when
// the application quits or goes to the background, and rebuilds the objects when it starts: placed objects
// are found by their marker id, spawned ones are spawned again by prefab name, and parents are linked once
// every object of the save is there.
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "progress/progress_config.h"

namespace trackway {

class ObjectStateSaver : public MonoBehaviour {
  TRACKWAY_COMPONENT(ObjectStateSaver, MonoBehaviour)

 public:
  std::string PlacedSetKey{progress_config::object_state::kPlacedSetKey};
  std::string SpawnedSetKey{progress_config::object_state::kSpawnedSetKey};

  // Every object of both sets must carry a SavedObjectMarker: one without is std::logic_error before
  // anything is written. Each set's count is written after its objects, so a save that fails part-way
  // leaves a readable save behind.
  void SaveAll();
  void LoadAll();

  void Start() override { LoadAll(); }
  void OnApplicationQuit() override { SaveAll(); }
  void OnApplicationPause(bool paused) override {
    if (paused) SaveAll();
  }
  void Reflect(Fields& f) override;

 private:
  struct Loaded;
  void SaveSet(const std::string& base, std::string_view countSuffix, const std::vector<GameObject*>& set);
  void LoadSet(const std::string& base, std::string_view countSuffix, std::vector<Loaded>& loaded);
};

// A self-contained test of spawning and restoring: SpawnRandom places a copy of Prefab at a random point
// within 5 units of the origin with a random rotation; the copies' transforms are saved when the application
// quits and loaded again when it starts. DeleteSaved removes the save and the copies.
class ScatterStateSaver : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScatterStateSaver, MonoBehaviour)

 public:
  Ref<GameObject> Prefab;
  std::string SaveKey{progress_config::object_state::kScatterSaveKey};
  int ButtonX = 0;
  std::vector<Ref<GameObject>> Spawned;

  void SpawnRandom();
  void SaveAll();
  void LoadAll();
  // What the test panel's second button does.
  void DeleteSaved();
  // The labels of the panel's two buttons.
  std::string SpawnLabel() const;
  std::string DeleteLabel() const;

  void Start() override;
  void OnApplicationQuit() override { SaveAll(); }
  void Reflect(Fields& f) override;
};

// Sets the lifetime flag MarkerReached when its scene starts (saved with the statistics' next save).
class ProgressFlagSetter : public MonoBehaviour {
  TRACKWAY_COMPONENT(ProgressFlagSetter, MonoBehaviour)

 public:
  void Start() override;
};

}  // namespace trackway
