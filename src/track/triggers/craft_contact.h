#pragma once
// The craft that a collider belongs to: the craft's colliders sit on a child of the craft or on the craft's
// own object, so the parent is asked first, then the collider's object and its parents.
#include "flow/craft/craft_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "track/track_config.h"

namespace trackway {

inline CraftController* CraftOfCollider(Collider* other) {
  if (!other) return nullptr;
  Transform* parent = other->transform()->parent();
  CraftController* craft = parent ? parent->GetComponent<CraftController>() : nullptr;
  return craft ? craft : other->GetComponentInParent<CraftController>();
}

// Whether the collider belongs to the player (carries the player tag).
inline bool IsPlayer(const Collider* other) { return other && other->CompareTag(track_config::kPlayerTag); }

}  // namespace trackway
