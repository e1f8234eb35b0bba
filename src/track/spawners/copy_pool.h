#pragma once
// A stack of inactive copies of a template, filled up to a fixed size and emptied one drop at a time. A
// dropped copy goes under the game-state object beside an origin, is shown, and is destroyed after a while;
// it does not come back to the pool.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector3.h"

namespace trackway {

class GameObject;

class CopyPool {
 public:
  static constexpr int kSize = 20;
  static constexpr float kCopyLifetime = 8.0f;  // seconds a dropped copy lives

  // Instantiates copies of the template, each under the template's parent and inactive, until the pool
  // holds kSize.
  void Fill(GameObject* templateObject);
  // Copies destroyed elsewhere leave the pool first.
  bool empty();
  int size() const { return static_cast<int>(items_.size()); }
  // Pops a copy and shows it at origin + right x Random.Range(-scatter, scatter); null when empty.
  GameObject* Drop(const Vector3& origin, float scatter);
  void Clear() { items_.clear(); }

 private:
  std::vector<Ref<GameObject>> items_;
};

}  // namespace trackway
