/*
 * Carries the runner, its craft and the camera over to another spline within one trigger call.
 * Awake looks up the objects involved, and OnTriggerEnter works on them in a fixed order: the
 * camera's pose is read while the runner is still at its old place, then the runner moves, and
 * only then are the craft grounded and the camera snapped, since both depend on the new place.
 */
#include "track/hazards/warp_trigger.h"

#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/spline/track_spline.h"
#include "track/hazards/hazard_hud.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

void WarpTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColor", GizmoColor);
  f("TargetSpline", TargetSpline);
  f("TargetFraction", TargetFraction);
}

void WarpTrigger::Awake() {
  GroundMask.value = LayerMask::GetMask(track_config::kGroundLayerA, track_config::kGroundLayerB);
  Runner = Object::FindObjectOfType<TrackRunner>();
  Camera = Object::FindObjectOfType<FollowCamera>();
  HazardHud* hud = HazardHud::Current();
  Dialogue = hud ? hud->FindDialogue() : nullptr;
  Sound = GetComponent<AudioSource>();
}

void WarpTrigger::ResetState(bool keepProgress) {
  (void)keepProgress;
  if (Collider* own = GetComponent<Collider>()) own->setEnabled(true);
}

void WarpTrigger::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  TrackRunner* runner = Runner.get();
  TrackSpline* target = TargetSpline.get();
  // These checks come before any change, so a gate that cannot warp leaves runner, rider and
  // camera as they were.
  if (!runner || !target || !target->isInitialized()) return;
  FollowCamera* camera = Camera.get();
  Transform* anchor = runner->transform();
  const Quaternion cameraRotation = camera ? camera->transform()->rotation() : Quaternion::identity();
  // Measured before the runner moves; afterwards the same subtraction would also contain the gap
  // between the two splines.
  const Vector3 cameraOffset =
      camera ? camera->transform()->position() - anchor->position() : Vector3::zero();

  CraftController* craft = runner->Craft.get();
  if (PlayerRider* rider = craft ? craft->Rider.get() : nullptr) {
    if (rider->DustEffect) rider->DustEffect->Clear();
    if (rider->SprayEffect) rider->SprayEffect->Clear();
    rider->DropAttachment();
  }

  runner->Spline = target;
  runner->SetTrackPosition(TargetFraction);
  anchor->SetPositionAndRotation(target->ExactPositionAt(TargetFraction),
                                 target->OrientationAt(TargetFraction));

  if (craft) {
    Transform* c = craft->transform();
    RaycastHit hit;
    // The ray starts 2 above the craft and is 20 long, so it reaches ground up to 18 below the
    // craft. Without a hit the craft keeps the position it has after the runner's move.
    if (Physics::Raycast(c->position() + c->up() * kGroundRayLift, -c->up(), hit, kGroundRayLength,
                         GroundMask.value))
      c->setPosition(hit.point + (c->position() - hit.point).normalized() * kRideHeight);
  }
  if (camera) camera->SnapBehind(cameraOffset, cameraRotation);
  if (Sound) Sound->Play();
  if (Dialogue)
    if (HazardHud* hud = HazardHud::Current()) hud->SetDialogueStage(*Dialogue);
}

}  // namespace trackway
