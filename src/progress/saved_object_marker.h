#pragma once
// Marks an object whose state the object state saver keeps. While its object lives the marker is registered
// with an id one above the id of the marker registered last (0 for the first), so objects that wake in the
// same order in every start get the same ids. A marker on a prefab carries the prefab's name; one on an
// object placed in the scene leaves it empty.
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class SavedObjectMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(SavedObjectMarker, MonoBehaviour)

 public:
  int Id = 0;
  std::string PrefabName;

  // 0 when no marker is registered, else the id of the last registered marker + 1.
  static int NextId();
  // The first registered marker on the transform's object, or null.
  static SavedObjectMarker* FindByTransform(const Transform* transform);
  // The transform of the first registered marker with that id, or null.
  static Transform* FindTransformById(int id);
  // The live registered markers in registration order.
  static std::vector<SavedObjectMarker*> Registered();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(Fields& f) override;
};

}  // namespace trackway
