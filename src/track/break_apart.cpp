/*
 * Counts a started wreck's remaining seconds down by frame time, then destroys its whole object.
 */
#include "track/break_apart.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace trackway {

void BreakApart::Update() {
  // The negated test makes a NaN lifetime idle as well.
  if (!(Lifetime > 0.0f)) return;
  Lifetime -= Time::deltaTime();
  if (Lifetime <= 0.0f) Object::Destroy(gameObject());
}

}  // namespace trackway
