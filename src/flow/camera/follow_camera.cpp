/*
 * Moves a camera rig after the craft or its runner and blends the main camera, in the rig's local
 * space, toward a stored view. Start adopts the view points and picks the target. SetViewPoint and
 * ApplyCameraPoint store a new view, and FixedUpdate carries rig and camera there according to the
 * game state. Blend drives the approach while ready or respawning, and ViewBlend drives view
 * changes during a run. The respawn flight also ends here, by setting the state to ready.
 */
#include "flow/camera/follow_camera.h"

#include "flow/camera/camera_group.h"
#include "flow/craft/craft_controller.h"
#include "flow/device_settings.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/math_format.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/spline/track_spline.h"
#include "track/triggers/environment_zones.h"

namespace trackway {

namespace {

bool ImageEffects() {
  DeviceSettings* device = DeviceSettings::Instance();
  return device && device->ImageEffects();
}

}  // namespace

void FollowCamera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FollowRate", FollowRate);
  f("FollowCraft", FollowCraft);
  f("UpOffset", UpOffset);
  f("FlyInObject", FlyInObject);
}

// Pulls z back further the narrower the view: fov 50 subtracts 2 * kNarrowPull, fov 25 subtracts 4
// times it. Each call shifts z again, so it belongs once on a freshly read z, and fov must not be
// 0.
float FollowCamera::NarrowZ(float z, float fov) { return z + (-1.0f / (fov * 0.01f)) * kNarrowPull; }

void FollowCamera::Awake() { Rig = transform(); }

// A view point serves as a stored pose and field of view, so its own camera is switched off. Under
// the rig, its local pose can be compared directly with the main camera's. viewPoint must not be
// null.
void FollowCamera::AdoptViewPoint(GameObject* viewPoint) {
  if (auto* cam = viewPoint->GetComponent<trackway::Camera>()) cam->setEnabled(false);
  viewPoint->setTag(flow_config::kViewPointTag);
  viewPoint->transform()->SetParent(transform(), true);
}

void FollowCamera::Start() {
  if (!FlyInObject) {
    if (auto* marker = Object::FindObjectOfType<FlyInMarker>()) {
      FlyInObject = marker->gameObject();
      FlyInObject->SetActive(false);
    }
  }
  trackway::Camera* main = trackway::Camera::main();
  if (main) {
    Transform* mt = main->transform();
    // The start view point: a copy of the main camera where it stands under the rig.
    if (GameObject* copy = Object::Instantiate(main->gameObject())) {
      AdoptViewPoint(copy);
      // Written after the parenting, which keeps the world pose; the copy then has the same local
      // pose as the main camera.
      copy->transform()->setLocalPosition(mt->localPosition());
      copy->transform()->setLocalRotation(mt->localRotation());
      if (ImageEffects()) EffectSet = copy->GetComponent<CameraEffectSet>();
      DeviceSettings* device = DeviceSettings::Instance();
      if (auto* view = copy->GetComponent<trackway::Camera>(); view && device && device->ShortView()) {
        const float far = view->farClipPlane();
        Debug::Log("view far clip {} -> {}", FormatFloat(far), FormatFloat(far * kShortViewFactor));
        view->setFarClipPlane(far * kShortViewFactor);
      }
      ViewPoint = copy;
      // Taken before the narrow-screen shift further down, so the stored view keeps the unshifted
      // z.
      TakeView(copy);
    }
  }
  Craft = Object::FindObjectOfType<CraftController>();
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  if (runner) Group = runner->gameObject()->GetComponentInChildren<CameraGroup>(true);
  // Without a craft there is no target, and the rig then stays where the scene put it.
  if (Craft) Target = FollowCraft ? Craft->transform() : (runner ? runner->transform() : nullptr);
  GameFlowManager* flow = GameFlowManager::Instance();
  if (!(flow && flow->SceneAActive)) FollowRate = 8.0f;
  if (Target) {
    // Starting on the target avoids a long sweep from the loaded pose in the first steps.
    transform()->setPosition(RaisedTargetPosition());
    transform()->setRotation(Target->rotation());
  }
  for (CameraSetupZone* zone : Object::FindObjectsOfType<CameraSetupZone>())
    if (zone->ViewPoint) AdoptViewPoint(zone->ViewPoint.get());
  NarrowScreen = Screen::aspectRatio() < kNarrowAspect;
  if (main && NarrowScreen) {
    Transform* mt = main->transform();
    Vector3 p = mt->localPosition();
    p.z = NarrowZ(p.z, main->fieldOfView());
    mt->setLocalPosition(p);
  }
  MainCamera = main;
  MainCameraTransform = main ? main->transform() : nullptr;
}

Vector3 FollowCamera::RaisedTargetPosition() const {
  // Without a target the last goal is returned, so callers can go on blending toward it.
  if (!Target) return TargetPosition;
  Vector3 p = Target->position();
  if (FollowCraft) p += Target->up() * UpOffset;
  return p;
}

bool FollowCamera::TrackRotation(Quaternion& out) const {
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  TrackSpline* spline = runner ? runner->Spline.get() : nullptr;
  if (!spline || !spline->isInitialized()) return false;
  // Samples slightly ahead of the runner. When there is no usable spline, out is left untouched
  // and the callers keep the rig's rotation.
  out = spline->OrientationAt(runner->TrackPosition + 0.01f);
  return true;
}

void FollowCamera::FixedUpdate() {
  const float fdt = Time::fixedDeltaTime();
  // The limit is tested before the addition, so the rate can end slightly above kMaxFollowRate, by
  // less than one step's gain.
  if (FollowRate < kMaxFollowRate) FollowRate += kFollowRecovery * fdt;
  GameState* gs = GameState::Instance();
  const int state = gs ? gs->State : GameState::kReady;
  Transform* rig = transform();
  Quaternion along;
  switch (state) {
    case GameState::kReady:
      TargetPosition = RaisedTargetPosition();
      // A full ViewBlend ends any view change still under way, so FollowStep does not resume it
      // once the run starts.
      ViewBlend = 1.0f;
      // The factor adds up over the steps: a FollowRate of 8 with a step of 0.02 s adds 0.16 each
      // time, so the rig closes in faster and faster.
      Blend += fdt * FollowRate;
      rig->setPosition(Vector3::Lerp(rig->position(), TargetPosition, Blend));
      if (TrackRotation(along)) rig->setRotation(Quaternion::Lerp(rig->rotation(), along, Blend));
      break;
    case GameState::kCrashed:
    // The rig stays where it is after a crash. Clearing Blend lets the respawn flight start gently
    // from there.
    case GameState::kRunOver: Blend = 0.0f; break;
    case GameState::kRespawning: {
      TargetPosition = RaisedTargetPosition();
      ViewBlend = 1.0f;
      Blend += fdt * kFlyInRate;
      rig->setPosition(Vector3::Lerp(rig->position(), TargetPosition, Blend));
      if (TrackRotation(along)) rig->setRotation(Quaternion::Lerp(rig->rotation(), along, Blend));
      if (MainCamera) {
        Transform* mt = MainCamera->transform();
        // The camera flies to the stored view with the same factor as the rig, which is how a view
        // set by ApplyCameraPoint without a snap is reached.
        mt->setLocalPosition(Vector3::Lerp(mt->localPosition(), ViewLocalPosition, Blend));
        mt->setLocalRotation(Quaternion::Lerp(mt->localRotation(), ViewLocalRotation, Blend));
        MainCamera->setFieldOfView(Mathf::Lerp(MainCamera->fieldOfView(), ViewFov, Blend));
      }
      if (Vector3::Distance(rig->position(), TargetPosition) < kArrivalDistance) {
        // Blend restarts at 0 so that the ready state does not begin with the factor the flight
        // had reached.
        Blend = 0.0f;
        if (gs) gs->SetState(GameState::kReady);
        if (FlyInObject) FlyInObject->SetActive(false);
      } else if (FlyInObject && !FlyInObject->activeSelf()) {
        FlyInObject->SetActive(true);
      }
      break;
    }
    case GameState::kReserved:
    case GameState::kRunning:
    case GameState::kFinished:
      Blend = 0.0f;
      FollowStep(fdt);
      break;
    default: break;
  }
  // Read again because the arrival above may have just made the state ready; the effects then
  // follow in this same step.
  const int now = gs ? gs->State : state;
  // Acts on a change of state, not on every step. A change to a state other than running switches
  // off the listed items.
  if (now != LastState && EffectSet && Group)
    Group->SelectMatching(EffectSet->ItemIds, now == GameState::kRunning);
  LastState = now;
}

void FollowCamera::FollowStep(float fdt) {
  Transform* rig = transform();
  if (Target) {
    TargetPosition = Target->position();
    if (FollowCraft && !(Craft && Craft->Launched)) {
      TargetPosition += Target->up() * UpOffset;
      // Before launch the rig trails softly: with FollowRate 10 and a step of 0.02 s it closes
      // 0.07 of the distance but 0.02 of the turn.
      rig->setPosition(Vector3::Lerp(rig->position(), TargetPosition, fdt * FollowRate * 0.35f));
      rig->setRotation(Quaternion::Lerp(rig->rotation(), Target->rotation(), fdt * FollowRate * 0.1f));
    } else {
      const Vector3 local = Craft ? Craft->transform()->localPosition() : Vector3::zero();
      // The aim moves by 0.3 of the craft's local offset: an offset of 2 across and 1 up adds 0.6
      // along the rig's right and 0.3 along its up.
      TargetPosition += rig->right() * (local.x * 0.3f) + rig->up() * (local.y * 0.3f);
      rig->setPosition(Vector3::Lerp(rig->position(), TargetPosition, fdt * FollowRate));
      Quaternion along;
      if (TrackRotation(along)) rig->setRotation(Quaternion::Lerp(rig->rotation(), along, fdt * FollowRate));
    }
  }
  if (ViewChanging && ViewBlend < 1.0f && MainCamera) {
    // Each blend starts from the camera's present pose, so with a growing factor most of the way
    // is covered early. A rate of 2 takes ViewBlend to 1 in half a second.
    ViewBlend += Time::deltaTime() * ViewBlendRate;
    Transform* mt = MainCamera->transform();
    mt->setLocalPosition(Vector3::Lerp(mt->localPosition(), ViewLocalPosition, ViewBlend));
    mt->setLocalRotation(Quaternion::Lerp(mt->localRotation(), ViewLocalRotation, ViewBlend));
    MainCamera->setFieldOfView(Mathf::Lerp(MainCamera->fieldOfView(), ViewFov, ViewBlend));
  }
}

// A null view point leaves the stored view as it was, and one without a camera replaces the pose
// but keeps the last ViewFov.
void FollowCamera::TakeView(GameObject* viewPoint) {
  if (!viewPoint) return;
  ViewLocalPosition = viewPoint->transform()->localPosition();
  ViewLocalRotation = viewPoint->transform()->localRotation();
  if (auto* cam = viewPoint->GetComponent<trackway::Camera>()) ViewFov = cam->fieldOfView();
}

void FollowCamera::ViewEffects(GameObject* viewPoint) {
  if (!ImageEffects()) return;
  EffectSet = viewPoint ? viewPoint->GetComponent<CameraEffectSet>() : nullptr;
  if (!Group) return;
  // A view without an effect set, or no view point at all, turns off the effects the previous view
  // left on.
  if (!EffectSet) {
    Group->ResetAll();
    return;
  }
  GameState* gs = GameState::Instance();
  // The state is checked here because FixedUpdate would not select again until the next change of
  // state, which may come long after a view change.
  Group->SelectMatching(EffectSet->ItemIds, gs && gs->State == GameState::kRunning);
}

// Stores the view without moving the camera; FollowStep does the blending over the next steps, so
// blendRate must be above 0 to get anywhere. The previous view point is returned, which lets a
// caller go back to it later.
GameObject* FollowCamera::SetViewPoint(GameObject* viewPoint, float blendRate) {
  ViewChanging = true;
  ViewBlendRate = blendRate;
  TakeView(viewPoint);
  ViewEffects(viewPoint);
  ViewBlend = 0.0f;
  if (NarrowScreen) ViewLocalPosition.z = NarrowZ(ViewLocalPosition.z, ViewFov);
  GameObject* previous = ViewPoint.get();
  ViewPoint = viewPoint;
  return previous;
}

void FollowCamera::ApplyCameraPoint(bool snap, GameObject* viewPoint) {
  TakeView(viewPoint);
  ViewPoint = viewPoint;
  ViewEffects(viewPoint);
  // The same correction for a snap and for the fly-in, which brings the camera to this view.
  if (NarrowScreen) ViewLocalPosition.z = NarrowZ(ViewLocalPosition.z, ViewFov);
  // Without a snap the work ends here, with the view stored for a later blend.
  if (!Target || !snap) return;
  transform()->setPosition(Target->position());
  transform()->setRotation(Target->rotation());
  // Looked up again, so the pose goes to the camera that is main now, not the one Start found.
  MainCamera = trackway::Camera::main();
  MainCameraTransform = MainCamera ? MainCamera->transform() : nullptr;
  if (MainCamera) {
    MainCameraTransform->setLocalPosition(ViewLocalPosition);
    MainCameraTransform->setLocalRotation(ViewLocalRotation);
    MainCamera->setFieldOfView(ViewFov);
  }
}

void FollowCamera::SnapBehind(const Vector3& offset, const Quaternion& rotation) {
  if (!Target) return;
  // The offset is added in world axes and is not turned by rotation, so the caller has to orient
  // it.
  TargetPosition = Target->position() + offset;
  transform()->setPosition(TargetPosition);
  transform()->setRotation(rotation);
}

// Adds to the stored z on each call. It suits a view stored unshifted, as in Start; SetViewPoint
// and ApplyCameraPoint have already applied the shift to theirs.
void FollowCamera::ApplyNarrowOffset() {
  if (NarrowScreen) ViewLocalPosition.z = NarrowZ(ViewLocalPosition.z, ViewFov);
}

}  // namespace trackway
