/*
 * Passes physics settings and ray queries on to the world of the running engine. No state is kept
 * here: settings live in PhysicsWorld, and reaching for it throws std::logic_error when the engine
 * has no physics. Rays are brought to unit direction first, so that the distances the world
 * reports are true lengths. A direction that cannot be normalized counts as a miss before the
 * world is asked.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/physics/physics_world.h"

namespace trackway {

namespace {

// Unit direction, or false for a zero or non-finite one.
bool UnitDirection(const Vector3& direction, Vector3& unit) {
  float len = direction.magnitude();
  // The negated comparison also catches NaN, for which len <= 1e-12f would be false. On failure
  // unit is left untouched.
  if (!(len > 1e-12f) || !std::isfinite(len)) return false;
  unit = direction / len;
  return true;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }
// StepBodies reads the value afresh at each fixed step, so no body needs to be told of a change.
void Physics::setGravity(const Vector3& g) { PhysicsWorld::Current().gravity = g; }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
bool Physics::queriesHitBackfaces() { return PhysicsWorld::Current().queriesHitBackfaces; }
void Physics::setQueriesHitBackfaces(bool hit) { PhysicsWorld::Current().queriesHitBackfaces = hit; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  Vector3 d;
  if (!UnitDirection(direction, d)) return false;
  return PhysicsWorld::Current().Raycast(origin, d, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  Vector3 d;
  if (!UnitDirection(direction, d)) return false;
  // The world writes hit only when something was found; after a miss it keeps its earlier
  // contents.
  return PhysicsWorld::Current().Raycast(origin, d, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  Vector3 d;
  if (!UnitDirection(direction, d)) return {};
  return PhysicsWorld::Current().RaycastAll(origin, d, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// Works off the moved transforms and dirty colliders, so a repeated call with nothing changed
// returns at once.
void Physics::SyncTransforms() { PhysicsWorld::Current().Sync(); }

}  // namespace trackway
