/*
 * Casts a ray from its owner each frame to lay a marker on the ground, while the game state
 * decides whether the marker is placed or hidden. Two switches are kept apart: the marker object's
 * active flag follows the state, and its renderer follows the ray. Start builds the layer mask and
 * finds the renderer that Place relies on.
 */
#include "track/visuals/ground_shadow_marker.h"

#include <algorithm>

#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

// Linear between two limits: 20 units give 0.8, anything up to 12.5 gives 0.5 and anything from 30
// gives 1.2. A negative distance, behind the camera, also gives 0.5.
float GroundShadowMarker::ScaleFactor(float viewDistance) {
  return std::min(kMaxScale, std::max(kMinScale, viewDistance * kScalePerDistance));
}

void GroundShadowMarker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Marker", Marker);
  f("Enabled", Enabled);
}

void GroundShadowMarker::Start() {
  GroundMask.value = LayerMask::GetMask(track_config::kGroundLayerA, track_config::kMarkerLayerA,
                                        track_config::kMarkerLayerB);
  if (!Marker) return;
  if (GameState* state = GameState::Instance()) Marker->transform()->SetParent(state->transform(), true);
  MarkerRenderer = Marker->GetComponentInChildren<trackway::Renderer>(true);
  if (MarkerRenderer) MarkerRenderer->setEnabled(Enabled);
}

void GroundShadowMarker::Update() {
  if (!Enabled || !Marker) return;
  const GameState* state = GameState::Instance();
  if (!state) return;
  switch (state->State) {
    case GameState::kReady:
    case GameState::kRunning:
      if (!Marker->activeSelf()) Marker->SetActive(true);
      Place();
      break;
    case GameState::kCrashed:
    case GameState::kRunOver:
    case GameState::kFinished: Marker->SetActive(false); break;
    // Any other state leaves the marker as the last handled one set it.
    default: break;
  }
}

void GroundShadowMarker::Place() {
  if (!Marker) return;
  Transform* marker = Marker->transform();
  RaycastHit hit;
  const bool hitGround =
      Physics::Raycast(transform()->position(), -transform()->up(), hit, kRayLength, GroundMask.value);
  if (hitGround) {
    marker->setPosition(hit.point + hit.normal * kLift);
    marker->setUp(hit.normal);
  }
  if (MarkerRenderer) MarkerRenderer->setEnabled(hitGround);
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Transform* view = camera->transform();
  // Depth along the view axis, not straight-line distance, so a marker off to the side scales like
  // one straight ahead at the same depth.
  const float d = Vector3::Dot(marker->position() - view->position(), view->forward());
  marker->setLocalScale(BaseScale * ScaleFactor(d));
}

}  // namespace trackway
