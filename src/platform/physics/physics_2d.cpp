/*
 * Finds the nearest 2-D collider on a ray by testing the whole list in turn, without a broad
 * phase, so the cost grows with the number of colliders.
 */
#include "platform/physics/physics_2d.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace trackway {

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                float minDepth, float maxDepth) {
  RaycastHit2D best;
  const Vector2 d = direction.normalized();
  // The negated comparison refuses NaN as well as negative lengths.
  if (d == Vector2::zero() || !(distance >= 0.0f)) return best;
  float nearest = distance;
  for (Collider2D* c : Collider2D::All()) {
    if (!c->Participates() || (!queriesHitTriggers && c->isTrigger())) continue;
    if (!(layerMask & (1 << (c->gameObject()->layer() & 31)))) continue;
    const float z = c->transform()->position().z;
    if (z < minDepth || z > maxDepth) continue;
    float t;
    Vector2 n;
    if (!c->Raycast(origin, d, nearest, t, n)) continue;
    // On a tie the collider met first stays; a first hit at exactly the full distance still
    // counts.
    if (best.collider && t >= nearest) continue;
    nearest = t;
    best.collider = c;
    best.distance = t;
    best.normal = n;
    best.point = origin + d * t;
  }
  // Infinite and zero lengths have no usable ratio and give 0; a hit at 2.5 on a ray of 10 gives
  // 0.25.
  if (best.collider) best.fraction = distance > 0.0f && distance < Mathf::Infinity ? best.distance / distance : 0.0f;
  return best;
}

}  // namespace trackway
