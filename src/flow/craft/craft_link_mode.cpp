// The craft's link mode, slow motion and hit blink: taking an offered link while both controls are held, the
// slowed time while it is held, the travel to the link point after the release, and the slow-motion clock.
// These clocks advance by the fixed step once per rendered frame.
#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"

namespace trackway {

namespace {

// The rig above the main camera.
FollowCamera* CameraRig() {
  Camera* main = Camera::main();
  return main ? main->GetComponentInParent<FollowCamera>() : nullptr;
}

void SetFollowRate(float rate) {
  if (FollowCamera* rig = CameraRig()) rig->SetFollowRate(rate);
}

bool BothHeld() {
  RunController* rc = RunController::Instance();
  return rc && rc->LeftPressed && rc->RightPressed;
}

void Show(const Ref<GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

}  // namespace

void CraftController::Hit() {
  HitTime = kHitRecovery;
  PlaySound(20);
}

void CraftController::TakeLink() {
  if (ActiveLink != LinkTarget) {
    SetFollowRate(8.0f);
    if (Runner) Runner->StartBoost(1.0f, -1.0f);
    HeightBlend = 0.0f;  // the link clock
    PlaySound(19);
    PlaySound(15);
  }
  Show(LinkBeam, false);
  Show(LinkReleaseEffect, false);
  LinkHeld = true;
  ActiveLink = LinkTarget;
  CraftState = kLinked;
}

void CraftController::LinkStep() {
  if (LinkHeld && BothHeld()) {
    HeightBlend += Time::fixedDeltaTime();
    Time::setTimeScale(Mathf::Lerp(1.0f, kLinkTimeScale, HeightBlend * 25.0f));
  } else {
    LinkObstacle* link = ActiveLink.get();
    if (!link) {
      // The link went away under the craft: back to the normal steps.
      LinkHeld = false;
      Time::setTimeScale(1.0f);
      CraftState = kSideStepping;
      return;
    }
    LinkMarker* marker = link->Marker.get();
    const bool settled = marker && marker->Settled;
    if (LinkHeld) {
      if (settled) link->SetMembersFlag(false);
      Show(LinkBeam, true);
      PlaySound(18);
      if (LinkBeam) LinkBeam->transform()->setPosition(transform()->position());
      Show(LinkReleaseEffect, true);
      LinkHeld = false;
      Time::setTimeScale(1.0f);
      PlaySound(16);
      return;
    }
    Vector3 point = link->transform()->position();
    if (!settled && marker && marker->Visual) point = marker->Visual->transform()->position();
    if (LinkBeam) LinkBeam->transform()->LookAt(point, Vector3(0.0f, 0.0f, 1.0f));
    const float dt = Time::deltaTime();
    transform()->setPosition(Vector3::Lerp(transform()->position(), point, dt * 6.0f));
    if (Runner) Runner->PlaceAt(Vector3::Lerp(Runner->transform()->position(), point, dt * 5.0f));
    SetFollowRate(1.0f);
  }
  SetRiderLean(0.0f);
  EaseTrackOffset(2);
}

void CraftController::UpdateSlowMotion() {
  const float fdt = Time::fixedDeltaTime();
  SlowMotionTime -= fdt;
  if (SlowMotionEffect)
    if (auto* effect = SlowMotionEffect->GetComponent<ParticleSystem>())
      effect->setEmissionRate(Mathf::Max(SlowMotionTime * 100.0f, 0.0f));
  if (SlowMotionTime >= 0.0f) {
    if (Time::timeScale() > 0.51f) {
      SlowMotionEase += fdt;
      Time::setTimeScale(Mathf::Lerp(1.0f, kSlowTimeScale, SlowMotionEase * 10.0f));
    } else {
      Time::setTimeScale(kSlowTimeScale);
      SlowMotionEase = 0.0f;
    }
    return;
  }
  SlowMotionEase += fdt;
  Time::setTimeScale(Mathf::Lerp(kSlowTimeScale, 1.0f, SlowMotionEase));
  if (Time::timeScale() >= 0.99f) {
    SetSlowMotion(false);
    Show(SlowMotionOverlay, false);
  }
}

}  // namespace trackway
