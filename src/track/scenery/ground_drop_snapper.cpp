/*
 * Drops an object to the ground point found by a downward ray. Start disables the landed behaviour
 * and calls Probe, and FixedUpdate moves the object only while HasGroundPoint is set. Landing
 * clears that flag, which ends the fall.
 */
#include "track/scenery/ground_drop_snapper.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "track/track_config.h"

namespace trackway {

void GroundDropSnapper::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Visual", Visual);
  f("LandedObject", LandedObject);
  f("LandedBehaviour", LandedBehaviour);
  f("FallStep", FallStep);
}

void GroundDropSnapper::Start() {
  GroundMask.value = LayerMask::GetMask(track_config::kGroundLayerA);
  if (LandedBehaviour) LandedBehaviour->setEnabled(false);
  if (Visual) Visual->transform()->Rotate(Vector3::up(), Random::Range(0.0f, kMaxTurn), Space::World);
  Probe();
}

void GroundDropSnapper::Probe() {
  RaycastHit hit;
  if (Physics::Raycast(transform()->position(), Vector3::down(), hit, kRayLength, GroundMask.value)) {
    GroundPoint = hit.point;
    HasGroundPoint = true;
  }
}

void GroundDropSnapper::FixedUpdate() {
  // Probe is repeated only after this test, so an object whose first probe hit nothing stays in
  // place.
  if (!HasGroundPoint) return;
  // FallStep is a distance per fixed step: at 0.02 seconds it grows by 0.01, from 0.1 to 0.11.
  FallStep += kFallGrowth * Time::fixedDeltaTime();
  Probe();
  Transform* t = transform();
  t->setPosition(Vector3::MoveTowards(t->position(), GroundPoint, FallStep));
  if (t->position().y - GroundPoint.y < kLandHeight) {
    HasGroundPoint = false;
    GroundPoint = Vector3::zero();
    if (LandedBehaviour) LandedBehaviour->setEnabled(true);
    if (LandedObject) LandedObject->SetActive(true);
  }
}

void GroundDropSnapper::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  Object::Destroy(gameObject());
}

}  // namespace trackway
