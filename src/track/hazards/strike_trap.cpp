/*
 * Runs a trap from waiting to strike to crash on one Timer that has two meanings. While Armed is
 * set it counts up between range checks. A craft in range clears Armed and sets Timer to minus the
 * strike delay, and later steps count it back up to zero, where the crash is decided. OnEnable
 * reads FromPickup, so Awake must have run before it.
 */
#include "track/hazards/strike_trap.h"

#include <limits>

#include "flow/craft/craft_controller.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "track/pickups/pickup.h"
#include "track/track_config.h"

namespace trackway {

void StrikeTrap::Awake() {
  Craft = Object::FindObjectOfType<CraftController>();
  // A trap without a pickup above it counts as not armed by one.
  const Pickup* pickup = GetComponentInParent<Pickup>();
  FromPickup = pickup && pickup->Kind == Pickup::kTrapArming;
}

void StrikeTrap::OnEnable() {
  if (FromPickup) {
    Play(track_config::kTrapRestState);
    return;
  }
  Object::Destroy(gameObject(), kReleasedLifetime);
  Armed = true;
}

void StrikeTrap::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  if (Armed) {
    Timer += dt;
    if (!(Timer > kCheckInterval)) return;
    Timer = 0.0f;
    if (!(CraftDistance() < kStrikeRange)) return;
    Armed = false;
    if (FromPickup) {
      Timer = -kPickupStrikeDelay;  // the pickup played the strike already
    } else {
      Timer = -kOwnStrikeDelay;
      if (Animator) Animator->setEnabled(true);
      Play(track_config::kTrapStrikeState);
      Object::Destroy(gameObject(), kStrikeLifetime);
    }
    return;
  }
  // Zero or more here means that no strike is under way. The step that lifts Timer out of the
  // negative range goes on to the crash test, and this line stops the steps after it.
  if (!(Timer < 0.0f)) return;
  Timer += dt;
  if (Timer < 0.0f) return;
  // The strike lands: once per strike.
  GameState* state = GameState::Instance();
  if (!state || state->State != GameState::kRunning || !(CraftDistance() < kCrashRange)) return;
  if (CraftController* craft = Craft.get(); craft && craft->Checkpoints) craft->Checkpoints->OnCrash();
}

float StrikeTrap::CraftDistance() const {
  // Infinity fails both range tests, so without a craft the trap neither strikes nor crashes
  // anything.
  if (!Craft) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(transform()->position(), Craft->transform()->position());
}

void StrikeTrap::Play(const char* state) {
  if (Animator) Animator->Play(state, -1, 0.0f);
}

}  // namespace trackway
