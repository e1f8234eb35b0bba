/*
 * Runs three independent scene behaviours, none of which calls another. The shake source and the
 * zoom work once per frame in Update, while the steering works in FixedUpdate and times itself
 * with fixed steps. Each skips the work for which a needed object is missing.
 */
#include "track/scenery/camera_steering_components.h"

#include "flow/camera/camera_shake.h"
#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "track/track_config.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// CameraShakeSource

void CameraShakeSource::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Strength", Strength);
  f("Duration", Duration);
}

void CameraShakeSource::Start() { Craft = Object::FindObjectOfType<CraftController>(); }

void CameraShakeSource::Update() {
  trackway::Camera* main = trackway::Camera::main();
  GameState* gs = GameState::Instance();
  CameraShake* shake = main ? main->GetComponent<CameraShake>() : nullptr;
  if (!shake || !gs || !Craft) return;
  if (gs->State != GameState::kRunning && gs->State != GameState::kCrashed) return;
  const float d = Vector3::Distance(Craft->transform()->position(), transform()->position());
  // Keeps a zero distance out of the division below; in this negated form a NaN distance leaves
  // here too.
  if (!(d > 0.0f)) return;
  // With Strength 1 the amount is 100 / d, so the band covers distances between about 66.7 and
  // 2000 units: at 200 the amount is 0.5, and at 50 it is 2, which gives no shake.
  const float c = Strength * 100.0f / d;
  if (c > kLeastAmount && c < kMostAmount) shake->Shake(Duration, Vector3(c, c, 0.0f));
}

// ---------------------------------------------------------------------------------------------------------------
// CameraZoom

void CameraZoom::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Camera", Camera);
  f("MinYaw", MinYaw);
  f("MaxYaw", MaxYaw);
  f("TurnSpeed", TurnSpeed);
  f("MinFov", MinFov);
  f("MaxFov", MaxFov);
  f("ZoomSpeed", ZoomSpeed);
}

void CameraZoom::Start() { Sound = GetComponent<AudioSource>(); }

void CameraZoom::Update() {
  if (!Camera) return;
  const float z = Input::GetAxis(track_config::kZoomAxis);
  const float fov = Camera->fieldOfView() - z * ZoomSpeed;
  // A value outside the limits is dropped, not clamped: with limits 20 and 60, a view of 25 and an
  // axis of 0.5 at speed 12 would give 19, so the view stays at 25. Equal limits let no zoom
  // through.
  if (fov > MinFov && fov < MaxFov) {
    Camera->setFieldOfView(fov);
    // The narrower the view, the louder the sound: with limits 20 and 60, a view of 30 gives a
    // volume of 0.5.
    if (Sound) Sound->setVolume((MinFov + MaxFov - Camera->fieldOfView()) / 100.0f);
  }
  if (!Input::GetMouseButton(0)) return;
  const float a = Input::GetAxis(track_config::kTurnAxis);
  YawDelta = a - LastTurnAxis * TurnSpeed * Time::deltaTime();
  LastTurnAxis = a;
  Transform* t = transform();
  const Vector3 e = t->localEulerAngles();
  float yaw = e.y + YawDelta;
  if (!(yaw > MinYaw && yaw < MaxYaw)) {
    YawDelta = 0.0f;
    yaw = e.y;
  }
  t->setLocalRotation(Quaternion::Euler(e.x, yaw, e.z));
}

// ---------------------------------------------------------------------------------------------------------------
// AutoSteerDriver

void AutoSteerDriver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("RiseStep", RiseStep);
  f("Mover", Mover);
  f("ResetHeight", ResetHeight);
  f("Swing", Swing);
}

void AutoSteerDriver::Start() {
  Runner = Object::FindObjectOfType<TrackRunner>();
  if (Mover) StartPosition = Mover->position();
}

void AutoSteerDriver::FixedUpdate() {
  GameState* gs = GameState::Instance();
  if (!gs || gs->State != GameState::kRunning) return;
  const float off = Runner && Runner->Craft
                        ? (Runner->Craft->transform()->position() - Runner->transform()->position()).x
                        : 0.0f;
  Timer += Time::fixedDeltaTime();
  bool switched = false;
  // With Swing 5, the craft is steered right until its offset passes 5, then left until it passes
  // -5. Only the change to the left also waits for Timer to pass 1.
  if (Timer > 1.0f && !SteerLeft && off > Swing) {
    SteerLeft = true;
    switched = true;
  } else if (SteerLeft && off < -Swing) {
    SteerLeft = false;
    switched = true;
  }
  if (switched) {
    // Reset to 0 and not to the initial -1, so the silent second does not return after a switch.
    Timer = 0.0f;
    // From the first switch on, a value around 5 replaces the Swing given by the scene.
    Swing = 5.0f + Random::Range(-0.5f, 0.5f);
  }
  if (RunController* rc = RunController::Instance()) {
    // Written directly, past the controls' swap.
    rc->LeftPressed = Timer < 0.0f ? false : SteerLeft;
    // While Timer is negative both flags are false; afterwards exactly one of them is true.
    rc->RightPressed = Timer < 0.0f ? false : !SteerLeft;
  }
  if (Mover) {
    Mover->Translate(RiseStep);
    if (Mover->position().y > ResetHeight) Mover->setPosition(StartPosition);
  }
}

}  // namespace trackway
