/*
 * Resolves the object, transform and body behind a hit or collision through its collider, giving
 * null when there is none.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace trackway {

void RaycastHit::setCollider(Collider* c) { collider_ = c; }

Transform* RaycastHit::transform() const {
  Collider* c = collider();
  return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider();
  return c ? c->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider();
  return c ? c->gameObject() : nullptr;
}

// The collider here is a plain pointer, unlike the Ref in RaycastHit, so it must not be used after
// the collider is destroyed.
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace trackway
