/*
 * Keeps an object gliding towards a point at a set offset above the ground. Probe turns a ray hit
 * into Target, and FixedUpdate eases towards it and probes again whenever Timer runs out.
 */
#include "track/scenery/ground_glider.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "track/track_config.h"

namespace trackway {

void GroundGlider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("HeightOffset", HeightOffset);
  f("HeightReference", HeightReference);
}

void GroundGlider::Start() {
  // Set before Probe, so that a miss leaves the object where it stands.
  Target = transform()->position();
  GroundMask.value = LayerMask::GetMask(track_config::kGroundLayerA);
  Probe();
  // The random first wait spreads out the probes of gliders that start together.
  Timer = Random::Range(kFirstProbeMin, kFirstProbeMax);
}

void GroundGlider::Probe() {
  Transform* t = transform();
  ProbePosition = t->position();
  if (HeightReference) ProbePosition.y = HeightReference->transform()->position().y;
  RaycastHit hit;
  // A miss keeps the former Target.
  if (Physics::Raycast(ProbePosition + t->up() * kRayLift, -t->up(), hit, kRayLength, GroundMask.value))
    GroundTarget = Target = hit.point + Vector3(0.0f, HeightOffset, 0.0f);
}

void GroundGlider::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  if (Timer > 0.0f) {
    Timer -= dt;
    if (Timer <= 0.0f) {
      Probe();
      Timer = kProbeInterval;
    }
  }
  // Each step closes a share of the remaining distance, so the motion slows as it nears Target.
  transform()->setPosition(Vector3::Lerp(transform()->position(), Target, dt * kEaseRate));
}

void GroundGlider::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  Timer = kProbeInterval;
  Probe();
}

}  // namespace trackway
