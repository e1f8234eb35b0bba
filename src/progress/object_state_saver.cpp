/*
 * Saves groups of scene objects through SaveKit and rebuilds them, with each value stored under a
 * key made from a base key, a suffix and an index. ObjectStateSaver gets its objects from the
 * current SpawnSource, checks all of them and writes the two sets one after the other. Loading
 * runs in two passes: LoadSet restores objects and collects them in one list, then LoadAll links
 * the parents. ScatterStateSaver uses the same indexed keys for the copies it spawns itself, and
 * ProgressFlagSetter only sets a flag on PlayerProgress.
 */
#include "progress/object_state_saver.h"

#include <map>
#include <stdexcept>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/math/random.h"
#include "progress/player_progress.h"
#include "progress/saved_object_marker.h"
#include "progress/spawn_source.h"
#include "storage/save_kit.h"
#include "storage/save_kit_object_serializers.h"

namespace trackway {

namespace cfg = progress_config::object_state;

namespace {
// The index comes last, so the values of one object share their number and differ in the suffix:
// its id, name and transform at index 3 all end in 3.
std::string Entry(const std::string& base, std::string_view suffix, size_t i) {
  return base + std::string(suffix) + std::to_string(i);
}
std::string Entry(const std::string& base, std::string_view suffix) { return base + std::string(suffix); }

// Null references are kept, not dropped, so that SaveAll's check sees them.
std::vector<GameObject*> Live(const std::vector<Ref<GameObject>>& set) {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& r : set) out.push_back(r.get());
  return out;
}
}  // namespace

// One object of a save as it was loaded: the id it was saved with, its parent's saved id and the scale it
// loaded, put back after it is linked to its parent.
struct ObjectStateSaver::Loaded {
  int storedId = 0;
  int parentId = cfg::kNoParent;
  GameObject* object = nullptr;
  Vector3 localScale;
};

void ObjectStateSaver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("PlacedSetKey", PlacedSetKey);
  f("SpawnedSetKey", SpawnedSetKey);
}

void ObjectStateSaver::SaveAll() {
  // Without a spawn source both lists are empty, and a count of 0 is saved for each set.
  SpawnSource* source = SpawnSource::Current();
  const std::vector<GameObject*> placed = source ? Live(source->PlacedObjects()) : std::vector<GameObject*>();
  const std::vector<GameObject*> spawned =
      source ? Live(source->SpawnedObjects()) : std::vector<GameObject*>();
  // SaveSet uses each object and its marker without a null check and relies on this loop having
  // passed.
  for (const auto* set : {&placed, &spawned})
    for (GameObject* go : *set)
      if (!go || !go->GetComponent<SavedObjectMarker>())
        throw std::logic_error(std::string(progress_config::msg::kObjectWithoutMarker) +
                               (go ? go->name() : ""));
  SaveSet(PlacedSetKey, cfg::kPlacedCountSuffix, placed);
  SaveSet(SpawnedSetKey, cfg::kSpawnedCountSuffix, spawned);
}

void ObjectStateSaver::SaveSet(const std::string& base, std::string_view countSuffix,
                               const std::vector<GameObject*>& set) {
  for (size_t i = 0; i < set.size(); ++i) {
    GameObject* go = set[i];
    const SavedObjectMarker* marker = go->GetComponent<SavedObjectMarker>();
    SaveKit::Save(int32_t{marker->Id}, Entry(base, cfg::kIdSuffix, i));
    SaveKit::Save(marker->PrefabName, Entry(base, cfg::kNameSuffix, i));
    SaveKit::Save(go->activeSelf(), Entry(base, cfg::kActiveSuffix, i));
    SaveKit::Save(go->transform(), Entry(base, cfg::kTransformSuffix, i));
    // Only the direct parent counts: when no marker is found for it, the object is saved as having
    // no parent.
    const SavedObjectMarker* parent = SavedObjectMarker::FindByTransform(go->transform()->parent());
    SaveKit::Save(int32_t{parent ? parent->Id : cfg::kNoParent}, Entry(base, cfg::kParentSuffix, i));
  }
  // LoadSet reads no further than this count. After a save of five objects and then one of three,
  // the entries at 3 and 4 are not read.
  SaveKit::Save(static_cast<int32_t>(set.size()), Entry(base, countSuffix));
}

void ObjectStateSaver::LoadAll() {
  // Both sets share this list, so a spawned object can be linked to a placed one and the other way
  // round.
  std::vector<Loaded> loaded;
  if (SaveKit::Exists(PlacedSetKey)) LoadSet(PlacedSetKey, cfg::kPlacedCountSuffix, loaded);
  if (SaveKit::Exists(SpawnedSetKey)) LoadSet(SpawnedSetKey, cfg::kSpawnedCountSuffix, loaded);
  // Parents are linked once every object is there, by the ids they were saved with: a spawned object's new
  // marker has a new id, and a parent may come later in the save than its child.
  std::map<int, GameObject*> byStoredId;
  // The first object with an id wins, and placed objects come first in the list.
  for (const Loaded& l : loaded) byStoredId.emplace(l.storedId, l.object);
  for (const Loaded& l : loaded) {
    if (l.parentId == cfg::kNoParent) continue;
    // Objects of this save take precedence; a marker lookup by id covers a parent that was not
    // saved with them.
    auto it = byStoredId.find(l.parentId);
    Transform* parent =
        it != byStoredId.end() ? it->second->transform() : SavedObjectMarker::FindTransformById(l.parentId);
    if (!parent) continue;
    l.object->transform()->SetParent(parent, true);
    // This must follow SetParent, so that the loaded scale is the one that remains.
    l.object->transform()->setLocalScale(l.localScale);
  }
}

void ObjectStateSaver::LoadSet(const std::string& base, std::string_view countSuffix,
                               std::vector<Loaded>& loaded) {
  const int32_t count = SaveKit::Load<int32_t>(Entry(base, countSuffix));
  for (int32_t n = 0; n < count; ++n) {
    const size_t i = static_cast<size_t>(n);
    Loaded l;
    l.storedId = SaveKit::Load<int32_t>(Entry(base, cfg::kIdSuffix, i));
    const std::string prefabName = SaveKit::Load<std::string>(Entry(base, cfg::kNameSuffix, i));
    // An empty prefab name marks a placed object, which must already be in the scene. If it is
    // missing, the exception also leaves LoadAll before any parent is linked.
    if (prefabName.empty()) {
      Transform* t = SavedObjectMarker::FindTransformById(l.storedId);
      if (!t)
        throw std::logic_error(std::string(progress_config::msg::kNoPlacedObject) +
                               std::to_string(l.storedId));
      l.object = t->gameObject();
    } else {
      SpawnSource* source = SpawnSource::Current();
      l.object = source ? source->Spawn(prefabName) : nullptr;
    }
    l.object->SetActive(SaveKit::Load<bool>(Entry(base, cfg::kActiveSuffix, i)));
    SaveKit::LoadInto(Entry(base, cfg::kTransformSuffix, i), *l.object->transform());
    // Read after LoadInto, so this is the saved scale and not the one the object had before.
    l.localScale = l.object->transform()->localScale();
    l.parentId = SaveKit::Load<int32_t>(Entry(base, cfg::kParentSuffix, i));
    loaded.push_back(l);
  }
}

// ---- Scatter test ----

void ScatterStateSaver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
  f("SaveKey", SaveKey);
  f("ButtonX", ButtonX);
}

void ScatterStateSaver::Start() {
  if (SaveKit::Exists(SaveKey)) LoadAll();
}

void ScatterStateSaver::SpawnRandom() {
  if (!Prefab) return;
  // A point at half the unit sphere's radius lands at half of kScatterRadius from the origin.
  Spawned.push_back(Object::Instantiate(Prefab.get(), Random::insideUnitSphere() * cfg::kScatterRadius,
                                        Random::rotation()));
}

void ScatterStateSaver::SaveAll() {
  // Dropping lost copies first keeps the count and indices gapless: five copies with two gone are
  // saved as 0 to 2. The loop below then meets no null reference.
  std::erase_if(Spawned, [](const Ref<GameObject>& r) { return !r; });
  SaveKit::Save(static_cast<int32_t>(Spawned.size()), Entry(SaveKey, cfg::kScatterCountSuffix));
  for (size_t i = 0; i < Spawned.size(); ++i)
    SaveKit::Save(Spawned[i]->transform(), Entry(SaveKey, cfg::kScatterObjectSuffix, i));
}

void ScatterStateSaver::LoadAll() {
  if (!Prefab) return;
  const int32_t count = SaveKit::Load<int32_t>(Entry(SaveKey, cfg::kScatterCountSuffix));
  for (int32_t n = 0; n < count; ++n) {
    GameObject* copy = Object::Instantiate(Prefab.get());
    SaveKit::LoadInto(Entry(SaveKey, cfg::kScatterObjectSuffix, static_cast<size_t>(n)), *copy->transform());
    // Restored copies join the list, so the next SaveAll writes them again. A second LoadAll would
    // add another full set.
    Spawned.push_back(copy);
  }
}

void ScatterStateSaver::DeleteSaved() {
  SaveKit::Delete(SaveKey);
  for (const Ref<GameObject>& r : Spawned)
    if (r) Object::Destroy(r.get());
  // With the list empty, a later SaveAll writes only a count of 0.
  Spawned.clear();
}

std::string ScatterStateSaver::SpawnLabel() const {
  return std::string(cfg::kSpawnButtonLabel) + (Prefab ? Prefab->name() : std::string());
}

std::string ScatterStateSaver::DeleteLabel() const {
  return std::string(cfg::kDeleteButtonLabel) + (Prefab ? Prefab->name() : std::string());
}

// Without a PlayerProgress instance the flag stays unset, and Start does not try again.
void ProgressFlagSetter::Start() {
  if (PlayerProgress* progress = PlayerProgress::Instance()) progress->SetMarkerReached(true);
}

}  // namespace trackway
