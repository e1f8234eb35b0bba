#pragma once
// Queries of the flat physics: a ray in the x-y plane against the 2-D colliders whose depth (their
// transform's z) lies in a range.
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace trackway {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Vector2 point;
  Vector2 normal;
  float distance = 0.0f;
  // distance / the ray's length.
  float fraction = 0.0f;
  Collider2D* collider = nullptr;

  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
  Rigidbody2D* rigidbody() const;
};

class Physics2D {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  // Whether rays hit trigger colliders.
  static inline bool queriesHitTriggers = true;

  // The nearest collider on the layers of layerMask with depth in [minDepth, maxDepth] that the ray enters
  // within distance; an empty hit when none (or when the direction is zero).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers, float minDepth = Mathf::NegativeInfinity,
                              float maxDepth = Mathf::Infinity);
};

}  // namespace trackway
