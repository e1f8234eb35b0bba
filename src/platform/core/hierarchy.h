#pragma once
// The one walk over a game object's hierarchy: the object first, then each child's hierarchy in child order.
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace trackway {

// Calls enter(go) for each object of the hierarchy, parents before children and children in order; when
// enter returns false the object's children are skipped. No recursion, so deep hierarchies are safe.
// pending is the walk's own list of objects still to visit (empty on return), for callers that walk often.
template <class F>
void WalkHierarchy(GameObject* root, F&& enter, std::vector<GameObject*>& pending) {
  pending.push_back(root);
  while (!pending.empty()) {
    GameObject* go = pending.back();
    pending.pop_back();
    if (!enter(go)) continue;
    const auto& children = go->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back((*it)->gameObject());
  }
}

template <class F>
void WalkHierarchy(GameObject* root, F&& enter) {
  std::vector<GameObject*> pending;
  WalkHierarchy(root, std::forward<F>(enter), pending);
}

// Appends every object of the hierarchy to out, parents before children.
inline void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) {
  WalkHierarchy(go, [&](GameObject* g) {
    out.push_back(g);
    return true;
  });
}

}  // namespace trackway
