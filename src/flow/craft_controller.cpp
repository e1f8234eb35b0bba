/*
 * Keeps the craft's state code and eases its local z back to the value read at Start.
 */
#include "flow/craft_controller.h"

#include "flow/checkpoint_manager.h"
#include "flow/track_runner.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace trackway {

void CraftController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Runner", Runner);
  f("Checkpoints", Checkpoints);
}

void CraftController::Start() { RestOffset = transform()->localPosition().z; }

void CraftController::Wreck() {
  if (CraftState == 6) return;
  CraftState = 6;
}

// Only the state code goes back; the local z stays where it is until EaseTrackOffset moves it.
void CraftController::ResetForRespawn() { CraftState = 0; }

void CraftController::EaseTrackOffset(int rate) {
  Vector3 p = transform()->localPosition();
  // Rate 3 in a 0.1 s frame closes 0.3 of the remaining gap, so the approach slows as it nears.
  p.z = Mathf::Lerp(p.z, RestOffset, static_cast<float>(rate) * Time::deltaTime());
  transform()->setLocalPosition(p);
}

}  // namespace trackway
