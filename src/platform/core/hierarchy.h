#pragma once
// The one walk over a game object's hierarchy: the object first, then each child's hierarchy in child order.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace trackway {

// Calls enter(go) for each object of the hierarchy, parents before children; when enter returns false the
// object's children are skipped.
template <class F>
void WalkHierarchy(GameObject* go, F&& enter) {
  if (!enter(go)) return;
  for (Transform* c : go->transform()->children()) WalkHierarchy(c->gameObject(), enter);
}

// Appends every object of the hierarchy to out, parents before children.
inline void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) {
  WalkHierarchy(go, [&](GameObject* g) {
    out.push_back(g);
    return true;
  });
}

}  // namespace trackway
