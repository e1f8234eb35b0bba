// The collisions of a system's particles, and the refresh and fields of its collision planes.
#include "particles/particle_collisions.h"

#include <algorithm>

#include "particles/collision_plane.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/tracking_manipulators.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace trackway {

// The plane faces along the transform's up axis and passes through its position plus offset, which
// is added as it stands and not turned with the transform. Without a transform the old plane
// stays, and ResolveCollisions skips it.
void CollisionPlane::Refresh() {
  if (const Transform* t = transform.get()) plane = Plane(t->up(), t->position() + offset);
}

// The plane itself is not a field, since Refresh derives it from these.
void CollisionPlane::Reflect(Fields& f) {
  f("enabled", enabled);
  f("transform", transform);
  f("offset", offset);
}

Vector3 ParticleCollisions::Bounce(ParticleSimulator& s, int i, Vector3 normal) {
  ParticleCache& c = *s.cache;
  const Vector3 vb = c.velocities[i];
  const Vector3 r = ParticleRandomShapes::RandomVector3(s.random, s.bounceRandomMin, s.bounceRandomMax);
  // The random part is added to the normal without normalizing the sum, so it can alter the speed
  // as well as the direction.
  c.velocities[i] = Vector3::Reflect(vb, normal + r) * s.bounciness;
  if (s.lifetimeLoss >= 1.0f) {
    // The whole life is lost: the particle ends at once.
    c.ages[i] = c.deathTimes[i] - c.birthTimes[i];
    c.Set(i, kSlotKilled, true);
  } else if (s.lifetimeLoss > 0.0f) {
    // The branch above takes losses of 1 and more, so the divisor stays above 0. At age 1 with a
    // loss of 0.5, the birth time moves back by 1 / 0.5 = 2.
    c.birthTimes[i] -= c.ages[i] / (1.0f - s.lifetimeLoss);
    c.Set(i, kSlotKilled, true);
  }
  return vb;
}

void ParticleCollisions::RaiseManipulatorCollisions(ParticleSimulator& s, int i, Collider* collider,
                                                    Collider2D* collider2D, Vector3 point,
                                                    Transform* hitTransform) {
  auto raise = [&](ParticleManipulator& m) {
    if (!m.trackParticles || !m.sendCollisionEvents) return;
    // ResolveCollisions has already put the slot back, so the region is tested against the
    // position before the move, not the hit point.
    if (!m.Contains(s.cache->positions[i], m.transformSnapshot.position)) return;
    s.GetParticleData(m.eventData, i);
    m.eventData.collider = collider;
    m.eventData.collider2D = collider2D;
    // Handlers find the hit point here, in place of the slot's position before the move.
    m.eventData.preMovePosition = point;
    m.eventData.collisionTransform = hitTransform;
    m.RaiseCollided();
  };
  ForEachTrackingManipulator(s, raise);
}

void ParticleCollisions::ResolveCollisions(ParticleSimulator& s) {
  if (s.attachToSource || s.followPath || !(s.collisionRadius > 0.0f)) return;
  if (!s.cache || s.cache->count() != s.particleCount) return;
  const bool ignoring = !s.ignoredColliders.empty();
  const bool sending = !s.events.empty();
  if (s.collisions)
    for (CollisionPlane& p : s.collisionPlanes) p.Refresh();
  ParticleCache& c = *s.cache;
  for (int i = 0; i < s.particleCount; ++i) {
    // A slot born at 2 that dies at 5 with a cut of 1 is passed over from age 2 on.
    if (c.ages[i] == 0.0f || c.ages[i] >= c.deathTimes[i] - c.birthTimes[i] - c.lifetimeCuts[i] ||
        c.Has(i, kSlotFrozen))
      continue;
    // Planes act in list order, each on the position and velocity the one before left.
    for (CollisionPlane& p : s.collisionPlanes) {
      if (!p.enabled || !p.transform) continue;
      if (p.plane.GetSide(c.positions[i])) continue;
      float enter;
      // The ray runs from behind the plane along its normal, so a particle 0.2 behind is moved 0.2
      // onto the surface. If it finds nothing, the particle stays put but still bounces.
      if (p.plane.Raycast(Ray(c.positions[i], p.plane.normal), enter))
        c.positions[i] += p.plane.normal * enter;
      const Vector3 vb = Bounce(s, i, p.plane.normal);
      if (sending) s.SendParticleEvent(kEventCollision, i, vb, p.transform.get());
    }
    // Written as a negation so that a NaN speed also stops the particle. A stopped particle casts
    // no ray at the colliders.
    if (!(c.velocities[i].magnitude() > ParticleManager::MinimumCollisionSpeed)) {
      c.velocities[i] = Vector3::zero();
      continue;
    }
    const Vector3 A = c.preMovePositions[i], B = c.positions[i];
    const Vector3 direction = (B - A).normalized();
    // The move enters squared: a move of 0.5 with radius 0.1 gives 2 * (0.25 + 0.1) = 0.7.
    const float length = 2.0f * ((B - A).sqrMagnitude() + s.collisionRadius);
    Collider* collider = nullptr;
    Collider2D* collider2D = nullptr;
    Transform* hitTransform = nullptr;
    Vector3 normal, point;
    if (s.collisionType == kRays3D) {
      RaycastHit hit;
      if (!Physics::Raycast(A, direction, hit, length, s.collisionMask)) continue;
      collider = hit.collider();
      hitTransform = hit.transform();
      normal = hit.normal;
      point = hit.point;
    } else {
      const RaycastHit2D hit =
          Physics2D::Raycast(Vector2(A.x, A.y), Vector2(direction.x, direction.y), length, s.collisionMask,
                             s.minCollisionDepth, s.maxCollisionDepth);
      if (!hit) continue;
      collider2D = hit.collider;
      hitTransform = hit.transform();
      normal = Vector3(hit.normal.x, hit.normal.y, 0.0f);
      point = Vector3(hit.point.x, hit.point.y, 0.0f);
    }
    // A collider with a rigidbody is looked up by the body's transform, so one listed body covers
    // all its colliders. After an ignored hit, nothing behind it is tried in this pass.
    if (ignoring) {
      Transform* body =
          collider
              ? (collider->attachedRigidbody() ? collider->attachedRigidbody()->transform() : hitTransform)
              : (collider2D->attachedRigidbody() ? collider2D->attachedRigidbody()->transform()
                                                 : hitTransform);
      if (std::find(s.ignoredColliders.begin(), s.ignoredColliders.end(), body) != s.ignoredColliders.end())
        continue;
    }
    // This comes before the force and the events because they read the slot's position.
    c.positions[i] = A;
    const Vector3 vb = Bounce(s, i, normal);
    if (s.collisionForces) {
      // The push follows the velocity before the bounce: (0, -2, 0) at scale 3 gives (0, -6, 0),
      // or (0, 6, 0) inverted.
      const Vector3 F = vb * (s.invertCollisionForce ? -s.collisionForceScale : s.collisionForceScale);
      if (collider) {
        if (Rigidbody* rb = collider->attachedRigidbody()) rb->AddForceAtPosition(F, c.positions[i]);
      } else if (Rigidbody2D* rb = collider2D->attachedRigidbody()) {
        rb->AddForceAtPosition(Vector2(F.x, F.y), Vector2(c.positions[i].x, c.positions[i].y));
      }
    }
    if (sending) s.SendParticleEvent(kEventCollision, i, vb, hitTransform, collider, collider2D);
    // This does not depend on the system having events, as each manipulator has its own switch.
    RaiseManipulatorCollisions(s, i, collider, collider2D, point, hitTransform);
  }
}

}  // namespace trackway
