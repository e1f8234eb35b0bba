#pragma once
// The physics queries and settings of the running engine: rays against every collider through the broad
// phase, gravity and the trigger and back-face rules of queries.
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  // (0, -9.81, 0) unless set.
  static Vector3 gravity();
  static void setGravity(const Vector3& g);
  // Whether queries hit trigger colliders when they ask QueryTriggerInteraction::UseGlobal (true unless set).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
  // Whether rays hit the back faces of mesh triangles (false unless set).
  static bool queriesHitBackfaces();
  static void setQueriesHitBackfaces(bool hit);

  // The nearest collider on the ray within maxDistance whose layer is in the mask. The direction need not be
  // of unit length; a zero direction, a negative or NaN distance hit nothing. A ray that starts inside a box,
  // sphere or capsule does not hit it.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Brings every collider's world shape up to its transform now (queries do this by themselves).
  static void SyncTransforms();
};

}  // namespace trackway
