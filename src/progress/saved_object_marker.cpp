/*
 * Keeps one process-wide list of live markers: waking gives a marker its id and appends it,
 * destruction takes it out, and the lookups walk the list from the front, so the earliest match
 * wins.
 */
#include "progress/saved_object_marker.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

namespace {
// Markers of engines that have gone read null and are dropped on the next use.
std::vector<Ref<SavedObjectMarker>>& Registry() {
  static std::vector<Ref<SavedObjectMarker>> registry;
  std::erase_if(registry, [](const Ref<SavedObjectMarker>& m) { return !m; });
  return registry;
}
}  // namespace

int SavedObjectMarker::NextId() {
  auto& registry = Registry();
  // The next id follows the last entry, not the count: with ids 0, 1 and 2, losing marker 1 still
  // gives 3, while losing marker 2 gives 2 again.
  return registry.empty() ? 0 : registry.back()->Id + 1;
}

SavedObjectMarker* SavedObjectMarker::FindByTransform(const Transform* transform) {
  if (!transform) return nullptr;
  for (const Ref<SavedObjectMarker>& m : Registry())
    if (m->transform() == transform) return m.get();
  return nullptr;
}

Transform* SavedObjectMarker::FindTransformById(int id) {
  for (const Ref<SavedObjectMarker>& m : Registry())
    if (m->Id == id) return m->transform();
  return nullptr;
}

std::vector<SavedObjectMarker*> SavedObjectMarker::Registered() {
  std::vector<SavedObjectMarker*> out;
  for (const Ref<SavedObjectMarker>& m : Registry()) out.push_back(m.get());
  return out;
}

void SavedObjectMarker::Awake() {
  // The id is taken before the marker joins the list, or it would follow on from itself. Any Id
  // set earlier is overwritten.
  Id = NextId();
  Registry().push_back(this);
}

void SavedObjectMarker::OnDestroy() {
  std::erase_if(Registry(), [this](const Ref<SavedObjectMarker>& m) { return m.get() == this; });
}

void SavedObjectMarker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Id", Id);
  f("PrefabName", PrefabName);
}

}  // namespace trackway
