/*
 * Holds the view point that checkpoints save and hand back, and ends a respawn: the first fixed
 * step that finds the game respawning makes it ready and hides the fly-in object.
 */
#include "flow/follow_camera.h"

#include "flow/game_state.h"
#include "platform/core/fields.h"

namespace trackway {

void FollowCamera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FollowRate", FollowRate);
  f("FlyInObject", FlyInObject);
}

void FollowCamera::ApplyCameraPoint(bool snap, GameObject* viewPoint) {
  (void)snap;
  ViewPoint = viewPoint;
}

void FollowCamera::FixedUpdate() {
  GameState* state = GameState::Instance();
  if (!state || state->State != GameState::kRespawning) return;
  // Arrival: the game is ready for the next steer.
  state->SetState(GameState::kReady);
  if (FlyInObject) FlyInObject->SetActive(false);
}

}  // namespace trackway
