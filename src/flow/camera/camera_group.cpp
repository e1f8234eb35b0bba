/*
 * Turns particle emission on or off for the items whose ids a view lists. FollowCamera passes the
 * ids of a CameraEffectSet to SelectMatching, which switches the items of its group.
 */
#include "flow/camera/camera_group.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace trackway {

void CameraGroupItem::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Id", Id);
  f("Effect", Effect);
}

void CameraGroupItem::SetItemState(bool on) {
  if (Effect) Effect->setEnableEmission(on);
}

void CameraGroup::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Items", Items);
}

void CameraGroup::Start() {
  for (const auto& item : Items) {
    if (!item) continue;
    // Emission goes off first, so an object activated on the next line does not start out
    // emitting.
    item->SetItemState(false);
    item->gameObject()->SetActive(true);
  }
}

void CameraGroup::ResetAll() {
  for (const auto& item : Items)
    if (item) item->SetItemState(false);
}

void CameraGroup::SelectMatching(const std::vector<int>& ids, bool running) {
  std::vector<CameraGroupItem*> left;
  for (const auto& item : Items)
    if (item) left.push_back(item.get());
  for (int id : ids) {
    if (id == 0) continue;
    auto it = std::find_if(left.begin(), left.end(), [id](CameraGroupItem* item) { return item->Id == id; });
    if (it == left.end()) {
      Debug::LogWarning("camera group {}: no item with id {}", gameObject()->name(), id);
      continue;
    }
    (*it)->SetItemState(running);
    // A used item leaves the list, so a repeated id takes the next one: ids 3, 3 switch two items
    // that share id 3.
    left.erase(it);
  }
  // When not running, unlisted items keep the state they had.
  if (running)
    for (CameraGroupItem* item : left) item->SetItemState(false);
}

void CameraEffectSet::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ItemIds", ItemIds);
}

}  // namespace trackway
