/*
 * Shows an effect for a fixed time. Show places and activates the object and fills Countdown,
 * which FixedUpdate drains until it deactivates the object.
 */
#include "track/pickups/timed_activator.h"

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "track/track_config.h"

namespace trackway {

int TimedActivator::ShowStateHash() {
  static const int hash = Animator::StringToHash(track_config::kTimedActivatorShowState);
  return hash;
}

void TimedActivator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Animator", Animator);
}

void TimedActivator::Show(const Vector3& localPosition, const Quaternion& rotation) {
  transform()->setLocalPosition(localPosition);
  transform()->setRotation(rotation);
  gameObject()->SetActive(true);
  if (Animator) {
    Animator->setEnabled(true);
    Animator->Play(ShowStateHash(), -1, 0.0f);
  }
  // Set, not added, so a second Show restarts the full time.
  Countdown = kShowSeconds;
}

void TimedActivator::FixedUpdate() {
  if (Countdown > 0.0f) Countdown -= Time::fixedDeltaTime();
  // An object activated without Show still has Countdown 0 and is deactivated at its first fixed
  // step.
  if (Countdown <= 0.0f) gameObject()->SetActive(false);
}

}  // namespace trackway
