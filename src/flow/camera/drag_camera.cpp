/*
 * Scrolls a menu camera from axis or mouse input and ends the scene at the right edge. Update
 * turns input into a signed Velocity, which MoveStep applies and lets decay. Once Finishing is
 * set, input is no longer read and FinishStep takes over until Done stops all further updates.
 */
#include "flow/camera/drag_camera.h"

#include "flow/flow_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "ui/menu/stage_sequence_scene.h"

namespace trackway {

void DragCamera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("MinX", MinX);
  f("MaxX", MaxX);
  f("DragSpeed", DragSpeed);
  f("StageScene", StageScene);
  f("PositionSound", PositionSound);
  f("EndSound", EndSound);
}

bool DragCamera::InRange() const {
  const float x = transform()->localPosition().x;
  return (Velocity > 0.0f && x < MaxX) || (Velocity < 0.0f && x > MinX);
}

void DragCamera::Start() {
  Camera = GetComponent<trackway::Camera>();
  Finishing = false;
}

void DragCamera::Update() {
  const float dt = Time::deltaTime();
  if (Done || !Camera || !Camera->enabled()) return;
  if (Finishing) {
    FinishStep(dt);
    return;
  }
  const float x = transform()->localPosition().x;
  // The volume is a triangle around -508: 0.5 at the centre, 0.25 at -506 and silent from 4 units
  // away.
  if (PositionSound)
    PositionSound->setVolume(x > -512.0f && x < -504.0f ? (4.0f - Mathf::Abs(x + 508.0f)) * 0.125f : 0.0f);

  const float axis = Input::GetAxisRaw(flow_config::kDragAxis);
  if (axis != 0.0f) {
    // With DragSpeed 1.3 a full axis of 1 gives 1.3 * 10 * 25 = 325; the cap of 45 limits the
    // speed to 585.
    Velocity = LaunchVelocity =
        Mathf::Sign(axis) * DragSpeed * 10.0f * Mathf::Min(Mathf::Abs(axis) * 25.0f, 45.0f);
    Decay = 1.0f;
  } else {
    // Taking the mouse position on the press keeps the first drag step from measuring the distance
    // to an old point.
    if (Input::GetMouseButtonDown(0)) {
      LastMouse = Input::mousePosition();
      Decay = 1.0f;
    }
    if (Input::GetMouseButton(0)) {
      const Vector3 d = Input::mousePosition() - LastMouse;
      const Vector3 v(d.x, d.y * 0.2f, 0.0f);
      // A length has no sign, so the direction comes from d.x: dragging right sends the camera
      // left. A held but still mouse gives 0 and stops it.
      Velocity = DragSpeed * 10.0f * Mathf::Min(v.magnitude() * 5.0f, 45.0f);
      if (d.x > 0.0f) Velocity = -Velocity;
      LastMouse = Input::mousePosition();
      LaunchVelocity = Velocity;
      Decay = 1.0f;
    }
  }
  MoveStep(dt);
}

void DragCamera::FinishStep(float dt) {
  if (!InRange()) return;
  // Easing a positive velocity toward 3, not 0, keeps InRange true until the camera reaches MaxX.
  Velocity = Mathf::SmoothStep(Velocity, 3.0f, dt * 0.5f);
  Camera->setFieldOfView(Mathf::Lerp(Camera->fieldOfView(), kFinishFov, dt * 1.2f));
  const Vector3 p = transform()->position();
  transform()->setPosition(Vector3::Lerp(p, p + Vector3(Velocity * 0.001f, 0.0f, 0.0f), dt * 10.0f));
  // The move above may have crossed the limit; the first frame outside starts the ending, and Done
  // keeps it from starting again.
  if (InRange()) return;
  StartCoroutine(EndSoundRoutine());
  if (StageScene) StageScene->StartStageAction();
  Done = true;
}

void DragCamera::MoveStep(float dt) {
  if (Velocity != 0.0f && InRange()) {
    const Vector3 p = transform()->position();
    transform()->setPosition(Vector3::Lerp(p, p + Vector3(Velocity * 0.001f, 0.0f, 0.0f), dt * 25.0f));
    if (!Finishing && transform()->localPosition().x > MaxX - kFinishZone) {
      Decay = 1.0f;
      Velocity *= 0.1f;
      Finishing = true;
    }
  }
  if (Mathf::Approximately(Velocity * 100.0f, 0.0f)) {
    Velocity = 0.0f;
  } else if (Velocity != 0.0f) {
    Decay -= 0.9f * dt;
    // The speed comes from LaunchVelocity, not from its own last value: at Decay 0.5 a launch of
    // 325 is down to 162.5. Input sets Decay back to 1, and without it rest comes after about 1.1
    // s.
    Velocity = Mathf::SmoothStep(LaunchVelocity, 0.0f, 1.0f - Decay);
  }
}

Coroutine DragCamera::EndSoundRoutine() {
  float t = 0.0f;
  while (t < 1.0f) {
    // With a fixed step of 0.02 s, t gains 0.03 per pass, so the fade takes 34 passes.
    t += Time::fixedDeltaTime() * 1.5f;
    if (EndSound) EndSound->setVolume(Mathf::Lerp(0.0f, 1.0f, t));
    co_await WaitForSeconds{0.02f};
  }
}

}  // namespace trackway
