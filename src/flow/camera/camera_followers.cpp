/*
 * Moves or turns one scene object per component, a little at a time, with no calls between the
 * classes. SmoothFollowCamera and SlerpFollow work from the object's present pose, so each frame
 * closes part of the gap that is left. LocalRotationLerp and CameraTilt instead work from angles
 * stored in Start, which has to run before their first step.
 */
#include "flow/camera/camera_followers.h"

#include "flow/camera/follow_camera.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// SmoothFollowCamera

void SmoothFollowCamera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("PointA", PointA);
  f("PointB", PointB);
  f("Mix", Mix);
  f("Smoothing", Smoothing);
  f("LookAtPoint", LookAtPoint);
}

void SmoothFollowCamera::Update() {
  if (!PointA || !PointB) return;
  const float dt = Time::deltaTime();
  Transform* t = transform();
  const Vector3 goal = Vector3::Lerp(PointA->position(), PointB->position(), Mix);
  // The share of the gap closed is dt / Smoothing: a frame of 0.02 s with Smoothing 0.5 closes
  // 0.04 of it. Zero or less skips the division and puts the object on the goal.
  t->setPosition(Smoothing > 0.0f ? Vector3::Lerp(t->position(), goal, dt / Smoothing) : goal);
  if (!LookAtPoint) return;
  // The raw quaternion turns the looked-at frame onto the model's axes; the rotation is normalised as it is
  // applied.
  const Quaternion look =
      Quaternion::LookRotation(t->position() - PointB->position(), Vector3(0.0f, -1.0f, 0.0f)) *
      Quaternion(-90.0f, 0.0f, 90.0f, 1.0f);
  t->setRotation(Smoothing > 0.0f ? Quaternion::RotateTowards(t->rotation(), look, dt / Smoothing)
                                  : Quaternion::Normalize(look));
}

// ---------------------------------------------------------------------------------------------------------------
// SlerpFollow

void SlerpFollow::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("Smooth", Smooth);
}

void SlerpFollow::Update() {
  if (!Target) return;
  Transform* t = transform();
  // Velocity carries the damping from one frame to the next. Smooth works in opposite directions
  // here: a larger value slows the move but speeds up the turn below.
  t->setPosition(Vector3::SmoothDamp(t->position(), Target->position(), Velocity, Smooth, Time::deltaTime()));
  t->setRotation(Quaternion::Slerp(t->rotation(), Target->rotation(), Time::fixedDeltaTime() * Smooth));
}

// ---------------------------------------------------------------------------------------------------------------
// LocalRotationLerp

void LocalRotationLerp::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TargetEuler", TargetEuler);
  f("Remaining", Remaining);
}

void LocalRotationLerp::Start() {
  // Remaining counts down from its loaded value, so that value is kept here to give the elapsed
  // time as Duration - Remaining.
  Duration = Remaining;
  StartRotation = transform()->localRotation();
  TargetRotation = Quaternion::Euler(TargetEuler);
}

void LocalRotationLerp::FixedUpdate() {
  if (!(Remaining > 0.0f)) return;
  Remaining -= Time::fixedDeltaTime();
  // Blending from the stored start, not the present rotation, keeps the turn even: loaded with 2
  // and with 1.5 left, the factor is 0.5, half the turn.
  transform()->setLocalRotation(Quaternion::Lerp(StartRotation, TargetRotation, Duration - Remaining));
}

// ---------------------------------------------------------------------------------------------------------------
// CameraTilt

void CameraTilt::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TiltX", TiltX);
}

void CameraTilt::Start() {
  Children.clear();
  InitialAngles.clear();
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    // Both lists grow together, so one index names a child and its starting angles.
    Transform* child = t->GetChild(i);
    Children.emplace_back(child);
    InitialAngles.push_back(child->localEulerAngles());
  }
  if (auto* follow = Object::FindObjectOfType<FollowCamera>()) Reference = follow->transform();
  if (Reference) RefStartAngles = Reference->localEulerAngles();
  if (Camera* main = Camera::main()) LastCameraAngles = main->transform()->localEulerAngles();
}

void CameraTilt::Update() {
  if (Children.empty()) return;
  Camera* main = Camera::main();
  if (!main) return;
  const Vector3 c = main->transform()->localEulerAngles();
  // Carries the camera's last change one frame ahead: an angle that went from 10 to 12 gives 14.
  const Vector3 m = c + (c - LastCameraAngles);
  const Vector3 r = Reference ? Reference->localEulerAngles() - RefStartAngles : Vector3::zero();
  for (size_t i = 0; i < Children.size() && i < InitialAngles.size(); ++i) {
    if (!Children[i]) continue;
    // TiltX takes the place of the child's own starting x; y and z keep theirs, and the reference
    // adds its yaw alone.
    Euler = Vector3(TiltX, InitialAngles[i].y + r.y, InitialAngles[i].z) + m;
    Children[i]->setLocalRotation(Quaternion::Euler(Euler));
  }
  // Stored last, because the step above needs the angles of the frame before.
  LastCameraAngles = c;
}

}  // namespace trackway
