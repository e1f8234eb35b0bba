/*
 * Prepares inactive copies of a template in advance and hands them out one at a time. Fill tops
 * the pool up beside the template; Drop takes the last copy, places and activates it, and
 * schedules its destruction, so copies never return to the pool.
 */
#include "track/spawners/copy_pool.h"

#include "flow/run/game_state.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace trackway {

void CopyPool::Fill(GameObject* templateObject) {
  if (!templateObject) return;
  Transform* parent = templateObject->transform()->parent();
  items_.reserve(kSize);
  while (size() < kSize) {
    GameObject* copy = Object::Instantiate(templateObject);
    copy->transform()->SetParent(parent);
    copy->SetActive(false);
    items_.emplace_back(copy);
  }
}

bool CopyPool::empty() {
  // Copies destroyed while waiting are removed first, so Drop never takes a dead reference.
  std::erase_if(items_, [](const Ref<GameObject>& g) { return !g; });
  return items_.empty();
}

GameObject* CopyPool::Drop(const Vector3& origin, float scatter) {
  if (empty()) return nullptr;
  GameObject* copy = items_.back().get();
  items_.pop_back();
  if (GameState* state = GameState::Instance()) copy->transform()->SetParent(state->transform());
  copy->transform()->setPosition(origin + Vector3::right() * Random::Range(-scatter, scatter));
  copy->SetActive(true);
  Object::Destroy(copy, kCopyLifetime);
  return copy;
}

}  // namespace trackway
