/*
 * Shakes an object around the local position it had when Shake was called, with FixedUpdate
 * drawing a new, weaker offset each step.
 */
#include "flow/camera/camera_shake.h"

#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace trackway {

void CameraShake::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ShakeAmount", ShakeAmount);
}

void CameraShake::Shake(float duration, const Vector3& amount) {
  // A second start would read RestPosition from a displaced object, and the shake would then end
  // off its true rest.
  if (Remaining > 0.0f) return;
  ShakeAmount = amount;
  RestPosition = transform()->localPosition();
  Remaining = Duration = duration;
}

void CameraShake::FixedUpdate() {
  if (!(Remaining > 0.0f)) return;
  GameState* gs = GameState::Instance();
  if (gs && (gs->State == GameState::kRespawning || gs->State == GameState::kReserved)) {
    Remaining = 0.0f;
    return;
  }
  Remaining -= Time::fixedDeltaTime();
  Offset = Vector3::Scale(Random::insideUnitSphere(), ShakeAmount);
  // With Duration 0.5 and 0.1 left the factor is 0.8, so a fifth of the random offset remains.
  Offset = Vector3::Lerp(Offset, Vector3::zero(), (Duration - Remaining) / Duration);
  transform()->setLocalPosition(RestPosition + Offset);
  if (Remaining < 0.0f) transform()->setLocalPosition(RestPosition);
}

}  // namespace trackway
