/*
 * Projects the owner's position down onto the ground and moves, tilts and scales a separate shadow
 * object there. Start prepares the layer mask, the reference scale and the renderer that later
 * placements rely on. Update decides whether to follow at all, Place tries up to two origins, and
 * Cast does the placing for the first one that hits.
 */
#include "track/visuals/blob_shadow.h"

#include <algorithm>

#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"
#include "track/triggers/animation_triggers.h"

namespace trackway {

void BlobShadow::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Shadow", Shadow);
  f("ShowShadow", ShowShadow);
  f("AltOrigin", AltOrigin);
  f("Obstacle", Obstacle);
}

void BlobShadow::Start() {
  Mask = LayerMask::GetMask(track_config::kGroundLayerA, track_config::kGroundLayerB);
  if (!Shadow) return;
  if (GameState* state = GameState::Instance()) Shadow->transform()->SetParent(state->transform(), true);
  // Read after the change of parent, because that can alter the local scale.
  ShadowScale = Shadow->transform()->localScale();
  ShadowRenderer = Shadow->GetComponentInChildren<Renderer>(true);
  if (ShadowRenderer) ShadowRenderer->setEnabled(ShowShadow);
  Place();
}

void BlobShadow::Update() {
  if (!ShowShadow || !Shadow) return;
  const GameState* state = GameState::Instance();
  if (!state) return;
  const int s = state->State;
  if (s != GameState::kReady && s != GameState::kCrashed && s != GameState::kRunning) return;
  // Returning here leaves the shadow as it was last placed; it is not hidden.
  if (Obstacle && !Obstacle->Triggered) return;
  Place();
}

void BlobShadow::Place() {
  if (!Shadow) return;
  if (Cast(transform()->position())) return;
  if (AltOrigin && Cast(AltOrigin->position())) return;
  if (ShadowRenderer) ShadowRenderer->setEnabled(false);
}

bool BlobShadow::Cast(const Vector3& origin) {
  RaycastHit hit;
  if (!Shadow || !Physics::Raycast(origin, Vector3::down(), hit, kRayLength, Mask)) return false;
  Transform* shadow = Shadow->transform();
  shadow->setPosition(hit.point + hit.normal * kLift);
  shadow->setUp(hit.normal);
  if (ShadowRenderer) ShadowRenderer->setEnabled(true);
  // Needs the new shadow position set above. On flat ground with the shadow 19 below the owner,
  // the distance to the up vector is 20. The owner's position is used even when the ray came from
  // AltOrigin.
  const float d =
      std::max(Vector3::Distance(shadow->position() - transform()->position(), Vector3::up()), kMinDistance);
  // A distance of 20 gives 50 / 20 × 0.7 = 1.75, so the scale is −0.75 times the start scale. From
  // 25 upwards s stays at 1.4, and at 12 or below it is about 2.92.
  const float s = std::max(kMinScale, kScaleNumerator / d * kScaleFactor);
  shadow->setLocalScale(ShadowScale - ShadowScale * s);
  return true;
}

}  // namespace trackway
