/*
 * Shows the target matching the current id, restarts the animation from its beginning and sets a
 * timer that hides the whole object.
 */
#include "ui/shop/item_activator_by_id.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "ui/ui_config.h"

namespace trackway {

void ItemActivatorById::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("entries", entries);
  f("id", id);
}

void ItemActivatorById::Play() {
  gameObject()->SetActive(true);
  for (const Entry& entry : entries) {
    if (entry.id != id) continue;
    if (entry.target) entry.target->SetActive(true);
    break;
  }
  if (animator) {
    animator->setEnabled(true);
    animator->Play(ui_config::map::kActivatorPlay, -1, 0.0f);
  }
  // Drops the hide of an earlier Play: a second call after 2 seconds would otherwise be cut off
  // half a second later.
  CancelInvoke("ItemActivatorById.hide");
  Invoke(
      "ItemActivatorById.hide", [this] { gameObject()->SetActive(false); }, kShowSeconds);
}

}  // namespace trackway
