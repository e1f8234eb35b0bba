#include "track/spawners/ground_ray_placer.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

void GroundRayPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("KeepRotation", KeepRotation);
  f("FromParent", FromParent);
  f("HeightOffset", HeightOffset);
}

// The mask is made when the object wakes, so that a placement right after it is made finds the ground.
void GroundRayPlacer::Awake() { GroundMask.value = LayerMask::GetMask(track_config::kGroundLayerA); }

bool GroundRayPlacer::Place() {
  Transform* t = transform();
  Transform* parent = t->parent();
  Origin = FromParent && parent ? parent->position() : t->position();
  // The parent's up; an object without a parent uses its own.
  const Vector3 up = parent ? parent->up() : t->up();
  RaycastHit hit;
  if (!Physics::Raycast(Origin + up * kRayLift, -up, hit, kRayLength, GroundMask.value)) return false;
  if (!KeepRotation) t->setRotation(Quaternion::FromToRotation(t->up(), hit.normal) * t->rotation());
  Placed = hit.point + Vector3(0.0f, HeightOffset, 0.0f);
  t->setPosition(Placed);
  const Renderer* ground = hit.collider() ? hit.collider()->GetComponent<Renderer>() : nullptr;
  if (ground && !ground->enabled())
    if (auto* own = GetComponent<Renderer>()) own->setEnabled(false);
  return true;
}

}  // namespace trackway
